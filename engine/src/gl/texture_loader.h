// CCTextureCache's loading off the main thread: files are read, decrypted
// and decoded on a worker thread, a run of it taking every file asked for
// before it started; each file's pixels come back through a message list to
// this object's update on the main thread, which uploads the texture, adds
// it to the cache and calls everyone who asked for it, in the order files
// were decoded. Scheduled (and so held by the scheduler) while it has work.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/CCObject.h"
#include "engine/CCScriptHandlerRef.h"
#include "engine/worker_thread.h"
#include "gl/texture_pvr.h"
#include "platform/image_codecs.h"

namespace cocos2d {

class CCTexture2D;
class CCTextureCache;

namespace detail {

// Who is told of a texture: a native target and selector (the target
// retained until called), and a script handler (released once called or
// dropped).
struct TextureCallback {
    CCObject* target = nullptr;
    SEL_CallFuncO selector = nullptr;
    CCScriptHandlerRef scriptHandler;
};

// Calls the callback with the texture (null when it could not be made) and
// lets go of what it holds.
void callTextureCallback(TextureCallback& callback, CCTexture2D* texture);
// Lets go of what the callback holds without calling it.
void dropTextureCallback(TextureCallback& callback);

class TextureLoader : public CCObject {
public:
    explicit TextureLoader(CCTextureCache* cache) : m_pCache(cache) {}
    ~TextureLoader() override;

    // Main thread: asks for the file at the full path (the cache's key) on
    // behalf of the callback, which it takes over. A file already asked for
    // is decoded once for all who ask.
    void load(const std::string& fullPath, TextureCallback callback);
    // The cache goes: callbacks still waiting are dropped uncalled, files
    // still decoding are thrown away when they arrive.
    void detach();
    bool isLoading() const { return !m_pending.empty(); }

    void update(float dt) override;

    // Blocks until a decoded file is waiting for the next update; false
    // when `limit` passes first. For callers that turn the frames
    // themselves: tests and benchmarks.
    bool waitForDecoded(std::chrono::milliseconds limit);

private:
    struct Decoded {
        std::string key;
        bool ok = false;
        bool isPvr = false;
        DecodedImage image;
        PvrTexture pvr;
        bool last = false;  // the run's last file
    };

    void startRun();
    void deliver(Decoded& decoded);
    void schedule(bool on);

    CCTextureCache* m_pCache;  // null once detached
    WorkerThread m_worker;
    MessageList<Decoded> m_decoded;
    std::vector<std::string> m_waiting;  // asked for, not yet given to a run
    std::unordered_map<std::string, std::vector<TextureCallback>> m_pending;
    bool m_bRunning = false;
};

// Decodes a file's (decrypted) bytes by their content: a PVR texture, plain
// or inside CCZ or gzip data, or an image. Any thread.
bool decodeTextureBytes(std::vector<unsigned char> bytes, DecodedImage& image, PvrTexture& pvr, bool& isPvr);
// The same for a file read plainly and decrypted with the key given.
bool decodeTextureFile(const char* fullPath, const crypto::KeyAndSign& keyAndSign, DecodedImage& image,
                       PvrTexture& pvr, bool& isPvr);
// A texture of what was decoded (added to nothing); null, with one console
// line, when GL refuses it. Main thread.
CCTexture2D* makeTexture(bool isPvr, DecodedImage& image, PvrTexture& pvr);

}  // namespace detail
}  // namespace cocos2d
