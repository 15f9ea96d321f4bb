/*
 * Runs the preview and reveal requests of the panel and keeps what they produced. A preview is
 * read on a worker and comes back with the number of its request; closing or starting another one
 * advances that number, so a late result is dropped. Reveal goes straight to the file manager and
 * reports only failure. Both clear the old notice before they begin.
 */
#include "SpaceAnalysisTrashFileActions.h"

#include "DesktopActionFailure.h"
#include "FilePreviewReading.h"
#include "FutureDelivery.h"
#include "SpaceAnalysisByteCount.h"
#include "SpaceLogging.h"
#include "SystemError.h"
#include "WorkspaceFileManagerRevealer.h"

#include <QFileInfo>
#include <QPointer>

namespace {

using PreviewOutcome = std::expected<FilePreview, int>;

// Runs on the worker and touches no member. A failed open and a failed read come back alike, as an
// errno.
PreviewOutcome readPreview(const QString &path)
{
    std::expected<FilePreviewSource, int> source = openFilePreviewSource(path);
    if (!source)
        return std::unexpected(source.error());
    return readFilePreview(*source, QFileInfo(path).fileName());
}

QString unnamedPathNotice(const QString &path)
{
    return SpaceAnalysisTrashFileActions::tr("“%1”的路径含有无法识别的字符，无法预览或在文件管理器中显示。")
        .arg(path);
}

} // namespace

SpaceAnalysisTrashFileActions::SpaceAnalysisTrashFileActions(QObject *parent)
    : QObject(parent), m_revealer(makeWorkspaceFileManagerRevealer())
{
}

SpaceAnalysisTrashFileActions::~SpaceAnalysisTrashFileActions() = default;

QVariantMap SpaceAnalysisTrashFileActions::previewMap() const
{
    if (!m_preview)
        return {};
    QVariantMap values = m_preview->toVariantMap();
    // Sizes on the manual-trash panel are written as everywhere in the space analysis.
    values.insert(QStringLiteral("sizeText"), SpaceAnalysisByteCount::text(m_preview->byteCount));
    return values;
}

void SpaceAnalysisTrashFileActions::previewFile(const QString &path, bool pathIsExact)
{
    closePreview();
    setNotice({});
    if (!pathIsExact) {
        setNotice(unnamedPathNotice(path));
        return;
    }
    // Taken after closePreview() has advanced the counter. With file A as request 1 and file B as
    // request 2, A's late outcome still carries 1 and is ignored.
    const quint64 request = m_previewRequest;
    deliverWhenFinished(m_previewWorker.run([path] { return readPreview(path); }), this,
                        [this, request, path](const PreviewOutcome &outcome) { takePreview(request, path, outcome); });
    m_previewLoading = true;
    Q_EMIT previewChanged();
}

void SpaceAnalysisTrashFileActions::takePreview(quint64 request, const QString &path, PreviewOutcome outcome)
{
    if (request != m_previewRequest)
        return;
    m_previewLoading = false;
    if (outcome)
        m_preview = std::move(*outcome);
    else
        setNotice(tr("无法预览“%1”：%2")
                      .arg(path, SystemError::fromErrno(outcome.error())
                                     .loggedTo(lcSpace(), "Reading a preview failed")
                                     .description));
    Q_EMIT previewChanged();
}

void SpaceAnalysisTrashFileActions::revealFile(const QString &path, bool pathIsExact)
{
    setNotice({});
    if (!pathIsExact) {
        setNotice(unnamedPathNotice(path));
        return;
    }
    if (!m_revealer)
        return;
    // The answer may come after this object is gone, hence the weak pointer. The notice names the
    // folder: "/a/b" for "/a/b/c.mov".
    m_revealer->reveal(path, [self = QPointer(this), folder = QFileInfo(path).path()](const QString &) {
        if (self)
            self->setNotice(DesktopActionFailure::fileNotShown(folder));
    });
}

void SpaceAnalysisTrashFileActions::closePreview()
{
    // Advanced even when nothing is open, before the early return, so that no earlier read can
    // still be accepted.
    ++m_previewRequest;
    if (!m_preview && !m_previewLoading)
        return;
    m_preview.reset();
    m_previewLoading = false;
    Q_EMIT previewChanged();
}

void SpaceAnalysisTrashFileActions::dismissNotice()
{
    setNotice({});
}

void SpaceAnalysisTrashFileActions::setNotice(const QString &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}
