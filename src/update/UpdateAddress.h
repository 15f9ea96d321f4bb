#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// An address split into its parts the way RFC 3986 reads it, from the text as written: nothing is
// lower-cased, decoded or normalised, so the address rule sees exactly what was sent. A part that
// the text does not have is absent; one that is there but empty is an empty text.
struct UpdateAddress
{
    std::optional<QString> scheme;
    // Everything between "//" and the path.
    std::optional<QString> authority;
    std::optional<QString> userInfo;
    // The host as written (with brackets for an IP literal); empty when the authority names none.
    QString host;
    std::optional<QString> port;
    QString path;

    static UpdateAddress split(QStringView text);
};
