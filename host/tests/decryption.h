// Readers decrypt with the build's configured key and sign, as the launch
// sets them up.
#pragma once

#include "crypto/xxtea.h"
#include "engine/CCFileCrypto.h"

inline void enableConfiguredDecryption() {
    cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(
        crypto::configuredKey(), crypto::configuredKeyLength(), crypto::configuredSign(),
        crypto::configuredSignLength());
}
