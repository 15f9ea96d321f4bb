/*
 * Maps a plan item's category to a kind word with an optional detail, and back again. The three
 * words below link of(), title() and category(), which compare strings, so changing one would make
 * records stored with the old word read as unknown. Reading accepts any text; title() and
 * category() then decide what an unfamiliar word means.
 */
#include "OperationHistoryItemCategorySnapshot.h"

#include "OperationHistoryJson.h"

#include <QCoreApplication>

namespace {

const QString cleanupKind = QStringLiteral("cleanup");
const QString residueKind = QStringLiteral("residue");
const QString applicationBundleKind = QStringLiteral("applicationBundle");

} // namespace

OperationHistoryItemCategorySnapshot
OperationHistoryItemCategorySnapshot::of(const OperationPlanItemCategory &category)
{
    switch (category.kind()) {
    case OperationPlanItemCategory::Kind::cleanup:
        return {cleanupKind, category.locationID()};
    case OperationPlanItemCategory::Kind::residue:
        return {residueKind, storedForm(*category.residueKind())};
    case OperationPlanItemCategory::Kind::applicationBundle:
        break;
    }
    // The bundle case leaves the switch for this line; the empty value keeps "associatedValue" out
    // of the JSON.
    return {applicationBundleKind, std::nullopt};
}

QString OperationHistoryItemCategorySnapshot::title() const
{
    if (kind == cleanupKind)
        return QCoreApplication::translate("OperationHistory", "清理候选");
    if (kind == applicationBundleKind)
        return QCoreApplication::translate("OperationHistory", "应用本体");
    if (kind == residueKind) {
        // The stored value is shown as it stands, so a residue name that category() would reject
        // still appears in the title.
        if (associatedValue)
            return QCoreApplication::translate("OperationHistory", "卸载残留 · %1").arg(*associatedValue);
        return QCoreApplication::translate("OperationHistory", "卸载残留");
    }
    return QCoreApplication::translate("OperationHistory", "未知类别");
}

std::optional<OperationPlanItemCategory> OperationHistoryItemCategorySnapshot::category() const
{
    if (kind == cleanupKind)
        return OperationPlanItemCategory::cleanup(associatedValue.value_or(QString()));
    if (kind == applicationBundleKind)
        return OperationPlanItemCategory::applicationBundle();
    if (kind == residueKind && associatedValue) {
        // Undoes the storedForm applied in of(). A name that matches no residue kind falls through
        // to the final nullopt instead of being replaced by a default.
        if (const std::optional<AppResidueKind> residue = fromStoredForm<AppResidueKind>(*associatedValue))
            return OperationPlanItemCategory::residue(*residue);
    }
    return std::nullopt;
}

nlohmann::json OperationHistoryItemCategorySnapshot::toJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["kind"] = OperationHistoryJson::text(kind);
    OperationHistoryJson::putOptional(json, "associatedValue", associatedValue);
    return json;
}

OperationHistoryItemCategorySnapshot OperationHistoryItemCategorySnapshot::fromJson(JsonObjectReader reader)
{
    OperationHistoryItemCategorySnapshot snapshot;
    snapshot.kind = reader.string("kind");
    snapshot.associatedValue = reader.optionalString("associatedValue");
    return snapshot;
}
