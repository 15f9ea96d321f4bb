// Runs one screen-test program twice, once on Qt Quick's software backend and once on its default
// (RHI) renderer, each writing its pictures and their descriptions into a folder of its own, then
// compares every picture pair: the two must show the same texts and controls, and no 32 x 32 block of
// the two pictures may differ in more than 10 % of its pixels. Clock times, dates and identifiers that
// a run makes at its own moment are left out of both comparisons: their texts are masked and the
// areas of the texts and controls that show them are not compared. Every pair that differs at all gets a
// diff image (PictureComparison.h says when a pixel differs). Run by CTest under a virtual X server
// (the default renderer needs OpenGL).
//
//     mirelune_picture_backend_check <test program> <output folder> [gtest arguments...]

#include "PictureComparison.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr QFileDevice::Permissions pictureTraversable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                        QFileDevice::ExeOther;

struct PictureBackendRun
{
    QString backend;
    QString folder;
};

QTextStream &pictureOut()
{
    static QTextStream out(stdout);
    return out;
}

// `temporary`: the folder both runs use as their temporary folder, emptied before each, so that the
// paths the screens show are the same in both (TemporaryHome.h).
bool pictureRunProgram(const QString &program, const QStringList &arguments, const PictureBackendRun &run,
                       const QString &temporary)
{
    QDir(run.folder).removeRecursively();
    QDir().mkpath(run.folder);
    QDir(temporary).removeRecursively();
    QDir().mkpath(temporary);
    // Screen tests that read their homes as an ordinary user pass through it.
    QFile::setPermissions(temporary, pictureTraversable);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_qs, u"offscreen"_qs);
    environment.insert(u"QT_QUICK_BACKEND"_qs, run.backend);
    environment.insert(u"MIRELUNE_TEST_PICTURE_DIR"_qs, run.folder);
    environment.insert(u"TMPDIR"_qs, temporary);
    // One hash seed for both runs: what a screen derives from hashes (a slice's colour) is then the
    // same in both.
    environment.insert(u"QT_HASH_SEED"_qs, u"0"_qs);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(run.folder + u".log"_qs);
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1)) {
        pictureOut() << "cannot run " << program << " on the " << run.backend << " backend\n";
        return false;
    }
    // A failing screen test is reported by its own CTest entry; here only the pictures count.
    pictureOut() << run.backend << ": " << program << " ended with " << process.exitCode()
                 << " (log: " << run.folder << ".log)\n";
    return true;
}

// The two runs are made at different moments and make their own temporary folders and record
// identifiers at random: clock times, dates, identifiers and the random part of temporary folder
// names are not the backend's doing, so they are left out of the comparison of texts.
QString pictureRunIndependent(QString line)
{
    static const QRegularExpression clock(u"\\d{1,2}:\\d{2}(:\\d{2})?"_qs);
    static const QRegularExpression date(u"\\d{4}年\\d{1,2}月\\d{1,2}日"_qs);
    static const QRegularExpression identifier(
        u"[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"_qs,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression temporary(u"/([^/\"“”]+)-[A-Za-z0-9]{6}(?=[/\"“”]|$)"_qs);
    return line.replace(clock, u"<time>"_qs)
        .replace(date, u"<date>"_qs)
        .replace(identifier, u"<identifier>"_qs)
        .replace(temporary, u"/\\1-XXXXXX"_qs);
}

// One line of a picture's description: as compared (its area taken out, what the run made at its
// own moment masked), as written, and the area of its text or control in the window of `window` size
// (a text of several lines goes on over the lines that follow its first; they share its area).
struct PictureDescriptionLine
{
    QString compared;
    QString written;
    QRect area;
    QSize window;
};

struct PictureDescription
{
    QString renderer;
    QList<PictureDescriptionLine> lines;

    QStringList compared() const
    {
        QStringList all;
        for (const PictureDescriptionLine &line : lines)
            all.append(line.compared);
        return all;
    }
};

PictureDescription pictureDescription(const QString &path)
{
    static const QRegularExpression windowLine(u"^window (\\d+)x(\\d+)$"_qs);
    static const QRegularExpression itemLine(u"^(text|control) \\[(-?\\d+),(-?\\d+) (\\d+)x(\\d+)\\] "_qs);
    PictureDescription description;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return description;
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty())
        description.renderer = lines.takeFirst();
    QSize window;
    QRect area;
    for (const QString &line : std::as_const(lines)) {
        QString written = line;
        if (const QRegularExpressionMatch shown = windowLine.match(line); shown.hasMatch()) {
            window = QSize(shown.captured(1).toInt(), shown.captured(2).toInt());
            area = {};
        } else if (const QRegularExpressionMatch item = itemLine.match(line); item.hasMatch()) {
            area = QRect(item.captured(2).toInt(), item.captured(3).toInt(), item.captured(4).toInt(),
                         item.captured(5).toInt());
            written = item.captured(1) + u' ' + line.mid(item.capturedEnd());
        }
        description.lines.append({pictureRunIndependent(written), written, area, window});
    }
    return description;
}

// The areas, in a picture of `size`, of the texts and controls that show the same once masked but
// differ as written: a clock time, a date or an identifier that each run made at its own moment.
QList<QRect> pictureRunMadeAreas(const PictureDescription &first, const PictureDescription &second,
                                 const QSize &size)
{
    QList<QRect> areas;
    for (qsizetype i = 0; i < std::min(first.lines.size(), second.lines.size()); ++i) {
        const PictureDescriptionLine &a = first.lines.at(i);
        const PictureDescriptionLine &b = second.lines.at(i);
        if (a.written == b.written || a.compared != b.compared)
            continue;
        for (const PictureDescriptionLine *line : {&a, &b}) {
            if (line->window == size && !line->area.isEmpty())
                areas.append(line->area);
        }
    }
    return areas;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: mirelune_picture_backend_check <test program> <output folder> [arguments...]\n",
                   stderr);
        return 2;
    }
    const QString program = arguments.at(1);
    const QString output = arguments.at(2);
    const QStringList programArguments = arguments.mid(3);
    const PictureBackendRun software{u"software"_qs, output + u"/software"_qs};
    const PictureBackendRun hardware{u"rhi"_qs, output + u"/rhi"_qs};
    const QString diffFolder = output + u"/diff"_qs;
    QDir(diffFolder).removeRecursively();
    QDir().mkpath(diffFolder);
    const QTemporaryDir temporary(QDir::tempPath() + u"/mirelune-pictures-XXXXXX"_qs);
    const QString runTemporary = temporary.path() + u"/run"_qs;
    QFile::setPermissions(temporary.path(), pictureTraversable);
    if (!temporary.isValid() || !pictureRunProgram(program, programArguments, software, runTemporary) ||
        !pictureRunProgram(program, programArguments, hardware, runTemporary))
        return 1;

    const QStringList pictures = QDir(software.folder).entryList({u"*.png"_qs}, QDir::Files, QDir::Name);
    int failures = 0;
    int identical = 0;
    for (const QString &name : pictures) {
        const QString first = software.folder + u'/' + name;
        const QString second = hardware.folder + u'/' + name;
        const PictureDescription firstDescribed = pictureDescription(first + u".screen.txt"_qs);
        const PictureDescription secondDescribed = pictureDescription(second + u".screen.txt"_qs);
        if (firstDescribed.renderer == secondDescribed.renderer && firstDescribed.renderer != u"renderer none") {
            pictureOut() << name << ": both runs drew with " << firstDescribed.renderer << "\n";
            ++failures;
            continue;
        }
        const QStringList firstDescription = firstDescribed.compared();
        const QStringList secondDescription = secondDescribed.compared();
        if (firstDescription != secondDescription) {
            pictureOut() << name << ": the texts and controls differ between the backends\n";
            for (qsizetype i = 0; i < std::max(firstDescription.size(), secondDescription.size()); ++i) {
                if (firstDescription.value(i) != secondDescription.value(i)) {
                    pictureOut() << "  software: " << firstDescription.value(i)
                                 << "\n  rhi:      " << secondDescription.value(i) << "\n";
                    break;
                }
            }
            ++failures;
        }
        const QImage a = QImage(first).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(second).convertToFormat(QImage::Format_ARGB32);
        if (a.isNull() || b.isNull() || a.size() != b.size()) {
            pictureOut() << name << ": missing or of another size on one backend\n";
            ++failures;
            continue;
        }
        // Clock times, dates and identifiers differ between any two runs, so their texts' areas are
        // left out of the comparison of pixels as they are of the comparison of texts.
        const QList<QRect> runMade = pictureRunMadeAreas(firstDescribed, secondDescribed, a.size());
        const PictureComparison::Outcome comparison = PictureComparison::compare(a, b, runMade);
        if (!comparison.differsAtAll) {
            ++identical;
            continue;
        }
        comparison.diff.save(diffFolder + u'/' + name);
        pictureOut() << name << ": worst block " << qRound(comparison.worstBlockShare * 100)
                     << " % of its pixels";
        if (!runMade.isEmpty())
            pictureOut() << " (" << runMade.size() << " areas of times or identifiers left out)";
        if (comparison.failingBlocks > 0) {
            pictureOut() << ", " << comparison.failingBlocks << " blocks over 10 % (diff: " << diffFolder
                         << '/' << name << ")";
            ++failures;
        }
        pictureOut() << "\n";
    }
    pictureOut() << pictures.size() << " pictures, " << identical << " identical, " << failures
                 << " failing\n";
    if (pictures.isEmpty())
        pictureOut() << "no picture was written\n";
    pictureOut().flush();
    return failures == 0 && !pictures.isEmpty() ? 0 : 1;
}
