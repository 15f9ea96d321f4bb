#pragma once

#include <QByteArrayView>

// Which folders the space analysis measures as one item: those whose name extension, lowercased, is
// one of app, appex, bundle, framework, plugin, prefpane, qlgenerator and xpc ("Tool.APP" is one,
// "Tool.app.backup" is not). Pure; any thread.
namespace SpaceAnalysisPackageRule {

// `name` is a folder's name as the file system's bytes.
bool isPackageName(QByteArrayView name);

} // namespace SpaceAnalysisPackageRule
