#include "UpdatePublicKey.h"

namespace UpdatePublicKey {

QByteArray rawData()
{
    // MIRELUNE_UPDATE_SIGNER_KEY comes from the build's cache variable of the same name.
    const QByteArray key = QByteArray::fromHex(QByteArrayLiteral(MIRELUNE_UPDATE_SIGNER_KEY));
    Q_ASSERT(key.size() == 32);
    return key;
}

} // namespace UpdatePublicKey
