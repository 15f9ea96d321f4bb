#pragma once

#include <QString>

// Lets a test mount file systems of its own: the test runs a second time, alone, in a private user
// and mount namespace ("unshare -rm"), where it is root over its own mounts and nothing it mounts is
// seen outside. Use as the first statement of a test:
//
//     if (!PrivateMountNamespace::enter())
//         return;
//
// In the outer run enter() starts that second run, reports its failures as this test's own, skips
// when the system offers no such namespaces, and returns false; in the second run it returns true.
namespace PrivateMountNamespace {

bool enter();

// Inside the namespace: mounts a fresh memory file system of `bytes` at `folder` (created when
// missing). A small one stands in for a full disk.
bool mountFreshVolume(const QString &folder, qint64 bytes = 64 * 1024 * 1024);

// Inside the namespace: shows the folder `source` at `folder` as well (a bind mount), `folder`
// created when missing.
bool bindMount(const QString &source, const QString &folder);

} // namespace PrivateMountNamespace
