#pragma once

#include "FileManagerRevealing.h"
#include "FilePreview.h"
#include "SerialExecutor.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <expected>
#include <memory>
#include <optional>

// The eye and folder buttons of the manual-trash panel: a read-only in-app preview of a listed large
// file and a request to the file manager to show it. Neither compares the file with the scan first:
// the preview shows whatever the path names now, read from a descriptor opened without following a
// link (never by another program), and a file that has gone yields the system's own words in
// `notice`. A path whose text does not name its file (a name that is not valid UTF-8) is neither
// previewed nor revealed. Both stay available while a move runs. The preview is read and decoded on
// a worker; it lasts until the next preview or closePreview().
//
// QML API: previewLoading, hasPreview, preview (the values of FilePreviewPane), notice (why the last
// action did not happen; empty otherwise); previewFile(path, pathIsExact), revealFile(path, pathIsExact),
// closePreview(), dismissNotice().
//
// Created by the panel, one per panel; the revealer defaults to the desktop's file manager. UI thread.
class SpaceAnalysisTrashFileActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool previewLoading READ isPreviewLoading NOTIFY previewChanged)
    Q_PROPERTY(bool hasPreview READ hasPreview NOTIFY previewChanged)
    Q_PROPERTY(QVariantMap preview READ previewMap NOTIFY previewChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)

public:
    explicit SpaceAnalysisTrashFileActions(QObject *parent = nullptr);
    ~SpaceAnalysisTrashFileActions() override;

    void setRevealer(std::shared_ptr<FileManagerRevealing> revealer) { m_revealer = std::move(revealer); }

    bool isPreviewLoading() const { return m_previewLoading; }
    bool hasPreview() const { return m_preview.has_value(); }
    const std::optional<FilePreview> &currentPreview() const { return m_preview; }
    QVariantMap previewMap() const;
    QString notice() const { return m_notice; }

    Q_INVOKABLE void previewFile(const QString &path, bool pathIsExact = true);
    Q_INVOKABLE void revealFile(const QString &path, bool pathIsExact = true);
    Q_INVOKABLE void closePreview();
    Q_INVOKABLE void dismissNotice();

Q_SIGNALS:
    void previewChanged();
    void noticeChanged();

private:
    void takePreview(quint64 request, const QString &path, std::expected<FilePreview, int> outcome);
    void setNotice(const QString &notice);

    std::shared_ptr<FileManagerRevealing> m_revealer;
    std::optional<FilePreview> m_preview;
    QString m_notice;
    bool m_previewLoading = false;
    // Numbers each preview request; only the latest one's outcome is shown.
    quint64 m_previewRequest = 0;
    // Last, so that it is destroyed first and waits for a read under way while the rest still exists.
    SerialExecutor m_previewWorker{QStringLiteral("large-file-preview")};
};
