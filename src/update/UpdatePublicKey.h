#pragma once

#include <QByteArray>

// The public half of the key that signs update manifests, fixed when the application is built
// (64 lower-case hex digits, checked when the build is configured). Its private half never is in
// the source tree. Pure; any thread.
namespace UpdatePublicKey {

// The 32 key bytes.
QByteArray rawData();

} // namespace UpdatePublicKey
