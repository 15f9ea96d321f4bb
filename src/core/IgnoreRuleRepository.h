#pragma once

#include "IgnoreRuleDocument.h"
#include "IgnoreRuleRepositoryError.h"

#include <QFuture>

#include <expected>

// Where the ignore list keeps its rules between runs. Implementations are serialised objects: a load
// and a save on one repository never overlap, and both report through the returned future (awaited
// by the list on the UI thread). The list is the only caller.
class IgnoreRuleRepository
{
public:
    using LoadResult = std::expected<IgnoreRuleDocument, IgnoreRuleRepositoryError>;
    using SaveResult = std::expected<void, IgnoreRuleRepositoryError>;

    virtual ~IgnoreRuleRepository() = default;

    virtual QFuture<LoadResult> load() = 0;
    virtual QFuture<SaveResult> save(const IgnoreRuleDocument &document) = 0;
};
