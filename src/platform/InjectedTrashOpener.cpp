/*
 * Counts each request and returns the preset result, opening nothing.
 */
#include "InjectedTrashOpener.h"

bool InjectedTrashOpener::openTrash()
{
    ++m_requestCount;
    return m_result;
}
