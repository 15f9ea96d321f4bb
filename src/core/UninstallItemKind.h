#pragma once

#include "StoredWords.h"

// What one item handed to the uninstall executor is. The last re-check expects a directory for the
// application bundle and a residue directory, and a regular file for a residue file.
enum class UninstallItemKind
{
    applicationBundle,
    residueFile,
    residueDirectory
};

template <> struct StoredWords<UninstallItemKind>
{
    static constexpr StoredWord<UninstallItemKind> table[]{
        {UninstallItemKind::applicationBundle, u"applicationBundle"},
        {UninstallItemKind::residueFile, u"residueFile"},
        {UninstallItemKind::residueDirectory, u"residueDirectory"},
    };
};
