#pragma once

#include <QString>

// Why the plan export refused the file the user chose.
class OperationPlanSaveError
{
public:
    enum class Case { invalidFilenameExtension };

    constexpr OperationPlanSaveError(Case value = Case::invalidFilenameExtension) : m_case(value) {}

    Case value() const { return m_case; }
    QString description() const;

    bool operator==(const OperationPlanSaveError &) const = default;

private:
    Case m_case;
};
