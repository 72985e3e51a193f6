#include <cstdlib>
#include <ctime>

#include "battle/base.h"
#include "battle/file_crypto.h"
#include "battle/tables.h"
#include "crypto/xxtea.h"

namespace CorvaneBattle {

void initMapInfo(const char* /*name*/) {
    CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(crypto::configuredKey(), 6, crypto::configuredSign(), 4);
    // Each loads its files under the working path at its first use.
    TableValuesManager::getInstance();
    BattleData::getInstance();
    BattleTargetSelect::getInstance();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

}  // namespace CorvaneBattle
