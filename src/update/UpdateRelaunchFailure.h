#pragma once

#include "StoredWords.h"

// Why a relaunch into a freshly installed build did not complete. The parent side returns it from
// an attempt; its stored word (the case name) goes into the rollback log as the reason. The child
// side never reports one: a refused relaunch simply ends the new process.
enum class UpdateRelaunchFailure
{
    busy,
    unsupportedTarget,
    launchFailed,
    preparationTimedOut,
    invalidChild,
    childExited,
    terminationBlocked,
    evidenceIO,
};

template <> struct StoredWords<UpdateRelaunchFailure>
{
    static constexpr StoredWord<UpdateRelaunchFailure> table[]{
        {UpdateRelaunchFailure::busy, u"busy"},
        {UpdateRelaunchFailure::unsupportedTarget, u"unsupportedTarget"},
        {UpdateRelaunchFailure::launchFailed, u"launchFailed"},
        {UpdateRelaunchFailure::preparationTimedOut, u"preparationTimedOut"},
        {UpdateRelaunchFailure::invalidChild, u"invalidChild"},
        {UpdateRelaunchFailure::childExited, u"childExited"},
        {UpdateRelaunchFailure::terminationBlocked, u"terminationBlocked"},
        {UpdateRelaunchFailure::evidenceIO, u"evidenceIO"},
    };
};
