#pragma once

#include "OperationPlanDomain.h"
#include "StoredWords.h"

#include <QString>
#include <QtGlobal>

// The identity field a plan item is missing or holds out of range.
enum class OperationPlanIdentityField
{
    itemID,
    originalPath,
    scanRootPath,
    deviceID,
    inode,
    modifiedNanoseconds
};

template <> struct StoredWords<OperationPlanIdentityField>
{
    static constexpr StoredWord<OperationPlanIdentityField> table[]{
        {OperationPlanIdentityField::itemID, u"itemID"},
        {OperationPlanIdentityField::originalPath, u"originalPath"},
        {OperationPlanIdentityField::scanRootPath, u"scanRootPath"},
        {OperationPlanIdentityField::deviceID, u"deviceID"},
        {OperationPlanIdentityField::inode, u"inode"},
        {OperationPlanIdentityField::modifiedNanoseconds, u"modifiedNanoseconds"},
    };
};

// Why a reviewed selection cannot be frozen into a plan; the screens show description(). Made through
// the named constructors, which fill the payload each case carries. Equal when the case and its
// payload are equal. Plain value, any thread.
struct OperationPlanBuildError
{
    enum class Kind
    {
        emptyPlan,
        duplicateItemID,
        duplicatePath,
        incompleteIdentity,
        invalidCapacity,
        invalidBundleIdentifier,
        bundleIdentifierMismatch,
        evidenceMismatch,
        missingApplication,
        capacityOverflow,
    };

    static OperationPlanBuildError emptyPlan(OperationPlanDomain domain);
    static OperationPlanBuildError duplicateItemID(const QString &itemID);
    static OperationPlanBuildError duplicatePath(const QString &path);
    static OperationPlanBuildError incompleteIdentity(const QString &itemID,
                                                      OperationPlanIdentityField field);
    static OperationPlanBuildError invalidCapacity(const QString &itemID, qint64 allocatedBytes,
                                                   qint64 logicalBytes);
    static OperationPlanBuildError invalidBundleIdentifier(const QString &itemID);
    static OperationPlanBuildError bundleIdentifierMismatch(const QString &itemID);
    static OperationPlanBuildError evidenceMismatch(const QString &itemID);
    static OperationPlanBuildError missingApplication();
    static OperationPlanBuildError capacityOverflow();

    // The translated Chinese sentence with the payload inserted; numbers in plain decimal.
    QString description() const;

    Kind kind = Kind::missingApplication;
    // emptyPlan
    OperationPlanDomain domain = OperationPlanDomain::cleanup;
    // every case that names an item; the repeated id of duplicateItemID
    QString itemID;
    // duplicatePath
    QString path;
    // incompleteIdentity
    OperationPlanIdentityField field = OperationPlanIdentityField::itemID;
    // invalidCapacity
    qint64 allocatedBytes = 0;
    qint64 logicalBytes = 0;

    bool operator==(const OperationPlanBuildError &) const = default;
};
