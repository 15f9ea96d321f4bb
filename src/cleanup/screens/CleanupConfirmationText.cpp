/*
 * Builds the confirmation dialog's title and message from values the caller passes in, with
 * counts, size and path summary filled into one translated text.
 */
#include "CleanupConfirmationText.h"

#include "ByteCountFormatter.h"
#include "DisplayNumber.h"

#include <QCoreApplication>

namespace CleanupConfirmationText {

QString title()
{
    return QCoreApplication::translate("CleanupConfirmation", "确认将所选文件移到废纸篓？");
}

QString message(qint64 fileCount, qint64 bytes, const QString &pathSummary, qint64 reviewFileCount)
{
    QString text = QCoreApplication::translate(
                       "CleanupConfirmation",
                       "共 %1 个文件，预计 %2。路径摘要：%3。执行前会再次核对路径、文件类型和扫描时的文件身份。")
                       .arg(DisplayNumber::groupedInteger(fileCount),
                            ByteCountFormatter::gigabytesAndTerabytes().string(bytes), pathSummary);
    // With a count of 0 the sentence is left out. It is translated separately, and its leading
    // space separates it from the text before.
    if (reviewFileCount >= 1) {
        text += QCoreApplication::translate("CleanupConfirmation", " 其中 %1 个属于建议确认项目。")
                    .arg(DisplayNumber::groupedInteger(reviewFileCount));
    }
    return text;
}

} // namespace CleanupConfirmationText
