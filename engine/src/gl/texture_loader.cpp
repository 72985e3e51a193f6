#include "gl/texture_loader.h"

#include <utility>

#include "crypto/xxtea.h"
#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCImage.h"
#include "engine/CCScheduler.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"

namespace cocos2d {
namespace detail {

namespace {

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

}  // namespace

void callTextureCallback(TextureCallback& callback, CCTexture2D* texture) {
    if (callback.target && callback.selector) (callback.target->*callback.selector)(texture);
    if (callback.scriptHandler.engine()) {
        // The handler is called with the texture, or with nothing when it
        // could not be made.
        CCArray* args = CCArray::create();
        if (texture) args->addObject(texture);
        callback.scriptHandler.executeEventWithArgs(args);
    }
    dropTextureCallback(callback);
}

void dropTextureCallback(TextureCallback& callback) {
    CC_SAFE_RELEASE_NULL(callback.target);
    callback.selector = nullptr;
    callback.scriptHandler.reset();
}

bool decodeTextureBytes(std::vector<unsigned char> bytes, DecodedImage& image, PvrTexture& pvr, bool& isPvr) {
    if (!unwrapCompressed(bytes)) return false;
    isPvr = detail::isPvr(bytes.data(), bytes.size());
    return isPvr ? parsePvr(std::move(bytes), pvr) : decodeImage(bytes.data(), bytes.size(), image);
}

bool decodeTextureFile(const char* fullPath, const crypto::KeyAndSign& keyAndSign, DecodedImage& image,
                       PvrTexture& pvr, bool& isPvr) {
    std::vector<unsigned char> bytes;
    return readFileDecrypted(fullPath, keyAndSign, bytes) && decodeTextureBytes(std::move(bytes), image, pvr, isPvr);
}

CCTexture2D* makeTexture(bool isPvr, DecodedImage& image, PvrTexture& pvr) {
    auto* texture = new CCTexture2D();
    bool ok = false;
    if (isPvr) {
        ok = texture->initWithPVRTexture(pvr);
    } else {
        auto* decoded = new CCImage();
        ok = decoded->initWithDecodedImage(image) && texture->initWithImage(decoded);
        decoded->release();
    }
    if (!ok) CC_SAFE_RELEASE_NULL(texture);
    return texture;
}

TextureLoader::~TextureLoader() {
    // Only reachable unscheduled, once the last run has ended or when the
    // scheduler itself goes; the worker is joined either way.
    m_worker.join();
    for (auto& entry : m_pending) {
        for (TextureCallback& callback : entry.second) dropTextureCallback(callback);
    }
}

void TextureLoader::load(const std::string& fullPath, TextureCallback callback) {
    auto it = m_pending.find(fullPath);
    if (it == m_pending.end()) {
        m_pending[fullPath].push_back(std::move(callback));
        m_waiting.push_back(fullPath);
    } else {
        it->second.push_back(std::move(callback));
    }
    schedule(true);
    if (!m_bRunning) startRun();
}

void TextureLoader::detach() {
    m_pCache = nullptr;
    std::unordered_map<std::string, std::vector<TextureCallback>> pending;
    pending.swap(m_pending);
    m_waiting.clear();
    for (auto& entry : pending) {
        for (TextureCallback& callback : entry.second) dropTextureCallback(callback);
    }
    if (!m_bRunning) schedule(false);
}

void TextureLoader::schedule(bool on) {
    // Both are idempotent, so a scheduler emptied meanwhile (unscheduleAll)
    // takes this object back at its next request.
    if (on) {
        scheduler()->scheduleUpdateForTarget(this, 0, false);
    } else {
        scheduler()->unscheduleUpdateForTarget(this);  // may release this object
    }
}

void TextureLoader::startRun() {
    std::vector<std::string> files;
    files.swap(m_waiting);
    if (files.empty()) return;
    m_bRunning = true;
    // The key as it is now: the worker never reads the reader's own.
    const crypto::KeyAndSign keyAndSign = CCFileCrypto::sharedFileCrypto()->getKeyAndSign();
    auto work = [this, files, keyAndSign] {
        for (size_t i = 0; i < files.size(); ++i) {
            Decoded decoded;
            decoded.key = files[i];
            decoded.ok = decodeTextureFile(files[i].c_str(), keyAndSign, decoded.image, decoded.pvr, decoded.isPvr);
            decoded.last = i + 1 == files.size();
            m_decoded.post(std::move(decoded));
        }
    };
    // Without a thread the files are decoded here and now, and still handed
    // out by the next update.
    if (!m_worker.start(work)) work();
}

bool TextureLoader::waitForDecoded(std::chrono::milliseconds limit) {
    return m_decoded.waitUntil(limit, [](const std::deque<Decoded>& queued) { return !queued.empty(); });
}

void TextureLoader::update(float) {
    std::deque<Decoded> batch = m_decoded.takeAll();
    // A callback may drop the cache, and with it this object's last holder
    // but the scheduler's.
    retain();
    for (Decoded& decoded : batch) {
        if (decoded.last) {
            m_worker.join();  // it has posted its last file
            m_bRunning = false;
        }
        deliver(decoded);
    }
    if (!m_bRunning) {
        if (!m_waiting.empty()) {
            startRun();
        } else if (m_pending.empty()) {
            schedule(false);
        }
    }
    release();
}

void TextureLoader::deliver(Decoded& decoded) {
    auto it = m_pending.find(decoded.key);
    if (!m_pCache || it == m_pending.end()) return;
    std::vector<TextureCallback> callbacks;
    callbacks.swap(it->second);
    m_pending.erase(it);
    // A file loaded meanwhile by addImage is not made twice.
    CCTexture2D* texture = m_pCache->textureForKey(decoded.key.c_str());
    if (!texture && decoded.ok) {
        if (CCTexture2D* made = makeTexture(decoded.isPvr, decoded.image, decoded.pvr)) {
            texture = m_pCache->addTexture(made, decoded.key);
            made->release();
        }
    }
    if (!texture) CCLog("cocos2d: Couldn't create texture for file:%s in CCTextureCache", decoded.key.c_str());
    // Each callback may release the texture's last holder but the cache, or
    // the cache itself.
    CC_SAFE_RETAIN(texture);
    for (TextureCallback& callback : callbacks) callTextureCallback(callback, texture);
    CC_SAFE_RELEASE(texture);
}

}  // namespace detail
}  // namespace cocos2d
