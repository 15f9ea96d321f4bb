#pragma once

#include "TrashOpening.h"

// A TrashOpening for tests: answers with the result it was given and counts the requests.
// Confined to the thread that uses it.
class InjectedTrashOpener : public TrashOpening
{
public:
    explicit InjectedTrashOpener(bool result = true) : m_result(result) {}

    bool openTrash() override;

    void setResult(bool result) { m_result = result; }
    int requestCount() const { return m_requestCount; }

private:
    bool m_result;
    int m_requestCount = 0;
};
