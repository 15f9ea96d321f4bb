/*
 * Translates a save request into the options of the portal's SaveFile and leaves the conversation
 * to a DesktopPortalFileChooserRequest. Its answer returns through requestAnswered(), reduced to
 * one outcome and at most one URI. The filter structures and their stream operators let QtDBus
 * write file types in the portal's format; the constructor registers them, so they are known
 * before save() puts them into the options.
 */
#include "DesktopPortalFileSaver.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QFile>

namespace {

// SaveFile with `current_name`, `current_folder` and `filters` is there from the first version.
constexpr uint portalSaveVersion = 1;
// A pattern's kind in a serialised filter: 0 a glob, 1 a MIME type.
constexpr uint portalGlobPattern = 0;

// A file type as the portal reads it: (sa(us)).
struct PortalFilePattern
{
    uint kind = portalGlobPattern;
    QString pattern;
};
struct PortalFileFilter
{
    QString name;
    QList<PortalFilePattern> patterns;
};

// The order of the fields is the wire format, (us): the kind, then the pattern. The reading
// operator has to match it.
QDBusArgument &operator<<(QDBusArgument &argument, const PortalFilePattern &pattern)
{
    argument.beginStructure();
    argument << pattern.kind << pattern.pattern;
    argument.endStructure();
    return argument;
}

// Filters are only sent from here, but registering a type with QtDBus requires both operators.
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFilePattern &pattern)
{
    argument.beginStructure();
    argument >> pattern.kind >> pattern.pattern;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const PortalFileFilter &filter)
{
    argument.beginStructure();
    argument << filter.name << filter.patterns;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalFileFilter &filter)
{
    argument.beginStructure();
    argument >> filter.name >> filter.patterns;
    argument.endStructure();
    return argument;
}

} // namespace

// The macro has to stand at global scope, which is why the unnamed namespace is closed before it
// and opened again after.
Q_DECLARE_METATYPE(PortalFilePattern)
Q_DECLARE_METATYPE(PortalFileFilter)

namespace {

// A type named "Images" with "*.png" and "*.jpg" becomes ("Images", [(0, "*.png"), (0, "*.jpg")]).
PortalFileFilter portalFilter(const DesktopPortalFileSaver::FileType &type)
{
    PortalFileFilter filter{type.name, {}};
    for (const QString &pattern : type.patterns)
        filter.patterns.append({portalGlobPattern, pattern});
    return filter;
}

} // namespace

DesktopPortalFileSaver::DesktopPortalFileSaver(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_request(new DesktopPortalFileChooserRequest(std::move(bus), this))
{
    // QtDBus can only marshal custom types it has been told of, and the lists count as types of
    // their own. Registering them again for a further saver does no harm.
    qDBusRegisterMetaType<PortalFilePattern>();
    qDBusRegisterMetaType<QList<PortalFilePattern>>();
    qDBusRegisterMetaType<PortalFileFilter>();
    qDBusRegisterMetaType<QList<PortalFileFilter>>();
    connect(m_request, &DesktopPortalFileChooserRequest::answered, this,
            &DesktopPortalFileSaver::requestAnswered);
}

void DesktopPortalFileSaver::save(const Request &request)
{
    QVariantMap options{
        {QStringLiteral("accept_label"), request.acceptLabel},
        {QStringLiteral("modal"), true},
        {QStringLiteral("current_name"), request.fileName},
    };
    // With no folder the option is left out, and the portal picks where to start.
    if (!request.folder.isEmpty()) {
        // A path of bytes, ended by a NUL as the portal expects.
        QByteArray folder = QFile::encodeName(request.folder);
        // The terminator has to be part of the array's size, because D-Bus sends a byte array by
        // its length.
        folder.append('\0');
        options.insert(QStringLiteral("current_folder"), folder);
    }
    if (!request.fileTypes.isEmpty()) {
        QList<PortalFileFilter> filters;
        for (const FileType &type : request.fileTypes)
            filters.append(portalFilter(type));
        options.insert(QStringLiteral("filters"), QVariant::fromValue(filters));
        // Preselects the first file type; the emptiness check above is what makes constFirst()
        // valid.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(filters.constFirst()));
    }
    m_request->ask(QStringLiteral("SaveFile"), portalSaveVersion, request.title, options);
}

void DesktopPortalFileSaver::requestAnswered(const DesktopPortalFileChooserRequest::Answer &answer)
{
    using RequestOutcome = DesktopPortalFileChooserRequest::Outcome;
    switch (answer.outcome) {
    case RequestOutcome::chosen:
        // value(0) gives an empty string when the portal sent no URI, so a `chosen` answer can
        // carry an empty one.
        Q_EMIT answered({Outcome::chosen, answer.uris.value(0)});
        return;
    case RequestOutcome::cancelled:
        Q_EMIT answered({Outcome::cancelled, {}});
        return;
    // A dialog that ended in some other way is reported just like a missing portal, so the
    // receiver cannot tell the two apart.
    case RequestOutcome::ended:
    case RequestOutcome::unavailable:
        Q_EMIT answered({Outcome::unavailable, {}});
        return;
    }
}
