#include "app/AppDelegate.h"
#include "crypto/xxtea.h"
#include "engine/CCFileCrypto.h"
#include "host/TNLog.h"

void intiEnv() {
    TivornV2::CTNLog::init();
    // The process's one logger: it stays the default until the process ends.
    auto* logger = new TivornV2::CTNLog2File();
    logger->setEnable(true);
    logger->setMask(0xFFFF);
    logger->setOutputFile("log.txt");
    cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(
        crypto::configuredKey(), crypto::configuredKeyLength(), crypto::configuredSign(),
        crypto::configuredSignLength());
    TivornV2::CTNLog::SetDefaultLog(logger);
}
