// The .ccbi reader: header, string cache, sequences and the node graph, as
// CocosBuilder's publisher writes them (format version 5).
#include "engine/extensions/CCBReader.h"

#include <set>

#include "ccb/ccb_nodes.h"
#include "ccb/ccbi_stream.h"
#include "engine/CCArray.h"
#include "engine/CCDirector.h"
#include "engine/CCFileCrypto.h"
#include "engine/CCInteger.h"
#include "engine/CCScene.h"
#include "engine/CCSpriteFrame.h"
#include "engine/CCSpriteFrameCache.h"
#include "engine/CCString.h"
#include "engine/CCTexture2D.h"
#include "engine/CCTextureCache.h"
#include "engine/extensions/CCBAnimationManager.h"

namespace cocos2d::extension {

using detail::CcbiStream;

float CCBReader::s_resolutionScale = 1.0f;

namespace {

constexpr unsigned kVersion = 5;

// Property type ids in the publisher's order.
enum PropType {
    kPosition,
    kSize,
    kPoint,
    kPointLock,
    kScaleLock,
    kDegrees,
    kInteger,
    kFloat,
    kFloatVar,
    kCheck,
    kSpriteFrame,
    kTexture,
    kByte,
    kColor3,
    kColor4FVar,
    kFlip,
    kBlendmode,
    kFntFile,
    kText,
    kFontTTF,
    kIntegerLabeled,
    kBlock,
    kAnimation,
    kCCBFile,
    kString,
    kBlockCCControl,
    kFloatScale,
    kFloatXY,
    kPropTypeCount
};

enum { kPlatformAll = 0, kPlatformIOS = 1, kPlatformMac = 2 };

CCArray* newArray() {
    CCArray* a = CCArray::create();
    a->retain();
    return a;
}

}  // namespace

// One file's reading: its string cache, its manager and where it stopped.
struct CCBReader::Impl {
    CCBReader& reader;
    CcbiStream in;
    const char* fileName;
    CCSize rootParentSize;
    unsigned nesting;
    std::vector<std::string> strings;
    bool js = false;
    CCBAnimationManager* manager = nullptr;  // retained
    std::string why;
    unsigned keyframeCount = 0;
    std::vector<CCObject*> held;  // objects decoded values point at

    Impl(CCBReader& r, const unsigned char* data, size_t size, const char* name, const CCSize& parentSize,
         unsigned depth)
        : reader(r), in(data, size), fileName(name), rootParentSize(parentSize), nesting(depth) {}
    ~Impl() {
        for (CCObject* o : held) o->release();
        if (manager) manager->release();
    }

    bool fail(const std::string& reason) {
        if (why.empty()) why = reason;
        in.fail();
        return false;
    }
    void hold(CCObject* o) {
        if (o) {
            o->retain();
            held.push_back(o);
        }
    }
    // A count that cannot exceed the bytes left (each item takes one or more).
    bool count(uint32_t& n, const char* what) {
        n = in.uint();
        if (!in.ok()) return fail(std::string("truncated at ") + what);
        if (n > in.remaining()) return fail(std::string("more ") + what + " than the file holds");
        return true;
    }
    bool cstring(std::string& out) {
        const uint32_t index = in.uint();
        if (!in.ok()) return fail("truncated at a string");
        if (index >= strings.size()) return fail("a string index past the string cache");
        out = strings[index];
        return true;
    }

    bool header() {
        if (in.byte() != 'i' || in.byte() != 'b' || in.byte() != 'c' || in.byte() != 'c' || !in.ok()) {
            return fail("not a .ccbi file");
        }
        const uint32_t version = in.uint();
        if (!in.ok() || version != kVersion) {
            return fail("version " + std::to_string(version) + " where " + std::to_string(kVersion) + " is read");
        }
        js = in.boolean();
        if (nesting == 0) reader.m_bJSControlled = js;
        return in.ok() || fail("truncated header");
    }

    bool stringCache() {
        uint32_t n = 0;
        if (!count(n, "strings")) return false;
        if (n > kMaxStrings) return fail("too many strings");
        strings.resize(n);
        for (std::string& s : strings) {
            if (!in.utf8(s)) return fail("truncated string cache");
        }
        return true;
    }

    bool channel(std::vector<CCBChannelKeyframe>& out, bool sound) {
        uint32_t n = 0;
        if (!count(n, "channel keyframes")) return false;
        keyframeCount += n;
        if (keyframeCount > kMaxKeyframes) return fail("too many keyframes");
        out.resize(n);
        for (CCBChannelKeyframe& k : out) {
            k.time = in.real();
            if (!cstring(k.name)) return false;
            if (sound) {
                k.pitch = in.real();
                k.pan = in.real();
                k.gain = in.real();
            } else {
                k.target = static_cast<int>(in.uint());
                manager->addKeyframeCallback(std::to_string(k.target) + ":" + k.name);
            }
        }
        return in.ok() || fail("truncated channel");
    }

    bool sequences() {
        uint32_t n = 0;
        if (!count(n, "sequences")) return false;
        for (uint32_t i = 0; i < n; ++i) {
            CCBSequence* seq = new CCBSequence();
            seq->autorelease();
            seq->m_fDuration = in.real();
            if (!cstring(seq->m_name)) return false;
            seq->m_nSequenceId = static_cast<int>(in.uint());
            seq->m_nChainedSequenceId = in.sint();
            if (!in.ok()) return fail("truncated sequence");
            if (!(seq->m_fDuration >= 0) || seq->m_fDuration > 1e6f) return fail("a sequence of no sensible length");
            if (!channel(seq->m_callbacks, false) || !channel(seq->m_sounds, true)) return false;
            manager->addSequence(seq);
        }
        manager->setAutoPlaySequenceId(in.sint());
        return in.ok() || fail("truncated sequences");
    }

    CCSpriteFrame* spriteFrame(const std::string& sheet, const std::string& file) {
        if (file.empty()) return nullptr;
        if (sheet.empty()) {
            CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file.c_str());
            if (!texture) return nullptr;
            const CCSize size = texture->getContentSize();
            return CCSpriteFrame::createWithTexture(texture, CCRect(0, 0, size.width, size.height));
        }
        CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
        cache->addSpriteFramesWithFile(sheet.c_str());
        return cache->spriteFrameByName(file.c_str());
    }

    CCPoint absolutePosition(float x, float y, int type, const CCSize& container) {
        switch (type) {
            case 1:
                return CCPoint(x, container.height - y);
            case 2:
                return CCPoint(container.width - x, container.height - y);
            case 3:
                return CCPoint(container.width - x, y);
            case 4:
                return CCPoint(container.width * x / 100.0f, container.height * y / 100.0f);
            case 5:
                return CCPoint(x * s_resolutionScale, y * s_resolutionScale);
            default:
                return CCPoint(x, y);
        }
    }
    CCSize absoluteSize(float w, float h, int type, const CCSize& container) {
        switch (type) {
            case 1:
                return CCSize(container.width * w / 100.0f, container.height * h / 100.0f);
            case 2:
                return CCSize(container.width - w, container.height - h);
            case 3:
                return CCSize(container.width * w / 100.0f, h);
            case 4:
                return CCSize(w, container.height * h / 100.0f);
            case 5:
                return CCSize(w * s_resolutionScale, h * s_resolutionScale);
            default:
                return CCSize(w, h);
        }
    }

    // A property's value; relative positions and sizes made absolute in
    // the parent's size (the root's container for the root).
    bool value(CCBPropertyValue& v, CCNode* parent) {
        const CCSize container = parent ? parent->getContentSize() : rootParentSize;
        std::string other;
        switch (v.type) {
            case kPosition: {
                v.f[0] = in.real();
                v.f[1] = in.real();
                v.i[0] = static_cast<int>(in.uint());
                const CCPoint p = absolutePosition(v.f[0], v.f[1], v.i[0], container);
                v.f[2] = p.x;
                v.f[3] = p.y;
                break;
            }
            case kSize: {
                v.f[0] = in.real();
                v.f[1] = in.real();
                v.i[0] = static_cast<int>(in.uint());
                const CCSize s = absoluteSize(v.f[0], v.f[1], v.i[0], container);
                v.f[2] = s.width;
                v.f[3] = s.height;
                break;
            }
            case kPoint:
            case kPointLock:
            case kFloatVar:
            case kFloatXY:
                v.f[0] = in.real();
                v.f[1] = in.real();
                break;
            case kScaleLock:
                v.f[0] = in.real();
                v.f[1] = in.real();
                v.i[0] = static_cast<int>(in.uint());
                if (v.i[0] == 1) {
                    v.f[0] *= s_resolutionScale;
                    v.f[1] *= s_resolutionScale;
                }
                break;
            case kDegrees:
            case kFloat:
                v.f[0] = in.real();
                break;
            case kFloatScale:
                v.f[0] = in.real();
                v.i[0] = static_cast<int>(in.uint());
                if (v.i[0] == 1) v.f[0] *= s_resolutionScale;
                break;
            case kInteger:
            case kIntegerLabeled:
                v.i[0] = in.sint();
                break;
            case kByte:
                v.i[0] = in.byte();
                break;
            case kCheck:
                v.b[0] = in.boolean();
                break;
            case kFlip:
                v.b[0] = in.boolean();
                v.b[1] = in.boolean();
                break;
            case kColor3:
                v.color.r = in.byte();
                v.color.g = in.byte();
                v.color.b = in.byte();
                break;
            case kColor4FVar:
                for (float& f : v.f) f = in.real();
                break;
            case kBlendmode:
                v.i[0] = static_cast<int>(in.uint());
                v.i[1] = static_cast<int>(in.uint());
                break;
            case kSpriteFrame:
                if (!cstring(other) || !cstring(v.s)) return false;
                v.frame = spriteFrame(other, v.s);
                hold(v.frame);
                break;
            case kAnimation:
                if (!cstring(other) || !cstring(v.s)) return false;
                break;
            case kTexture:
                if (!cstring(v.s)) return false;
                if (!v.s.empty()) v.texture = CCTextureCache::sharedTextureCache()->addImage(v.s.c_str());
                break;
            case kFntFile:
            case kText:
            case kFontTTF:
            case kString:
                if (!cstring(v.s)) return false;
                break;
            case kBlock:
                if (!cstring(v.s)) return false;
                v.i[0] = static_cast<int>(in.uint());
                break;
            case kBlockCCControl:
                if (!cstring(v.s)) return false;
                v.i[0] = static_cast<int>(in.uint());
                v.i[1] = static_cast<int>(in.uint());
                break;
            case kCCBFile: {
                if (!cstring(v.s)) return false;
                if (v.s.empty()) break;
                std::string nestedWhy;
                v.node = reader.readFile(v.s.c_str(), reader.m_pOwner, container, nesting + 1, &nestedWhy);
                if (!v.node) return fail(v.s + ": " + nestedWhy);
                hold(v.node);
                break;
            }
            default:
                return fail("unknown property type " + std::to_string(v.type));
        }
        return in.ok() || fail("truncated property");
    }

    bool keyframeValue(int type, CCBAnimatedValue& v) {
        std::string sheet, file;
        switch (type) {
            case kCheck:
                v.flag = in.boolean();
                break;
            case kByte:
                v.x = in.byte();
                break;
            case kColor3:
                v.color.r = in.byte();
                v.color.g = in.byte();
                v.color.b = in.byte();
                break;
            case kDegrees:
                v.x = in.real();
                break;
            case kScaleLock:
            case kPosition:
            case kFloatXY:
                v.x = in.real();
                v.y = in.real();
                break;
            case kSpriteFrame:
                if (!cstring(sheet) || !cstring(file)) return false;
                v.frame = spriteFrame(sheet, file);
                hold(v.frame);
                break;
            default:
                return fail("a keyframe of property type " + std::to_string(type));
        }
        return in.ok() || fail("truncated keyframe");
    }

    bool nodeSequences(CCNode* node) {
        uint32_t n = 0;
        if (!count(n, "node sequences")) return false;
        for (uint32_t i = 0; i < n; ++i) {
            const int seqId = static_cast<int>(in.uint());
            uint32_t props = 0;
            if (!count(props, "animated properties")) return false;
            for (uint32_t p = 0; p < props; ++p) {
                CCBSequenceProperty property;
                if (!cstring(property.name)) return false;
                property.type = static_cast<int>(in.uint());
                uint32_t frames = 0;
                if (!count(frames, "keyframes")) return false;
                keyframeCount += frames;
                if (keyframeCount > kMaxKeyframes) return fail("too many keyframes");
                property.keyframes.resize(frames);
                float last = 0;
                for (CCBKeyframe& k : property.keyframes) {
                    k.time = in.real();
                    k.easing = static_cast<int>(in.uint());
                    if (k.easing >= kCCBKeyframeEasingCubicIn && k.easing <= kCCBKeyframeEasingElasticInOut) {
                        k.easingOpt = in.real();
                    }
                    if (!in.ok()) return fail("truncated keyframe");
                    if (!(k.time >= last) || k.time > 1e6f) return fail("keyframes out of time order");
                    last = k.time;
                    if (!keyframeValue(property.type, k.value)) return false;
                }
                manager->addNodeSequence(node, seqId, std::move(property));
            }
        }
        return true;
    }

    // Callbacks: recorded for scripts, and bound to native resolvers.
    void callback(CCNode* node, const CCBPropertyValue& v) {
        const bool control = v.type == kBlockCCControl;
        const CCControlEvent events = control ? static_cast<CCControlEvent>(v.i[1]) : 0;
        CCObject* target = nullptr;
        if (v.i[0] == 1) {
            manager->addDocumentCallbackName(v.s);
            manager->addDocumentCallbackNode(node);
            manager->addDocumentCallbackControlEvents(events);
            target = manager->getRootNode();
        } else if (v.i[0] == 2) {
            reader.m_pOwnerCallbackNames->addObject(CCString::create(v.s));
            reader.m_pOwnerCallbackNodes->addObject(node);
            reader.m_pOwnerCallbackEvents->addObject(CCInteger::create(static_cast<int>(events)));
            target = reader.m_pOwner;
        }
        if (!target || v.s.empty()) return;
        CCBSelectorResolver* resolver = dynamic_cast<CCBSelectorResolver*>(target);
        if (!resolver) resolver = reader.m_pResolver;
        if (!resolver) return;
        if (auto* item = dynamic_cast<CCMenuItem*>(node); item && !control) {
            if (SEL_MenuHandler sel = resolver->onResolveCCBCCMenuItemSelector(target, v.s.c_str())) {
                item->setTarget(target, sel);
            }
        } else if (auto* ctl = dynamic_cast<CCControl*>(node); ctl && control) {
            if (SEL_CCControlHandler sel = resolver->onResolveCCBCCControlSelector(target, v.s.c_str())) {
                ctl->addTargetWithActionForControlEvents(target, sel, events);
            }
        }
    }

    void assign(CCNode* node, uint32_t type, const std::string& name) {
        if (name.empty()) return;
        CCObject* target = nullptr;
        if (type == 1) {
            manager->addDocumentOutletName(name);
            manager->addDocumentOutletNode(node);
            target = manager->getRootNode();
        } else if (type == 2) {
            reader.m_pOwnerOutletNames->addObject(CCString::create(name));
            reader.m_pOwnerOutletNodes->addObject(node);
            target = reader.m_pOwner;
        }
        if (!target) return;
        bool taken = false;
        if (auto* assigner = dynamic_cast<CCBMemberVariableAssigner*>(target)) {
            taken = assigner->onAssignCCBMemberVariable(target, name.c_str(), node);
        }
        if (!taken && reader.m_pAssigner) reader.m_pAssigner->onAssignCCBMemberVariable(target, name.c_str(), node);
    }

    CCNode* node(CCNode* parent, unsigned depth) {
        if (++reader.m_nNodesRead > kMaxNodes) return fail("too many nodes"), nullptr;
        std::string cls, controller, memberName;
        if (!cstring(cls)) return nullptr;
        if (js && !cstring(controller)) return nullptr;
        const uint32_t assignType = in.uint();
        if (assignType != 0 && !cstring(memberName)) return nullptr;
        if (!in.ok()) return fail("truncated node"), nullptr;
        CCNodeLoader* loader = reader.m_pLibrary->getCCNodeLoader(cls.c_str());
        if (!loader) return fail("no loader for class " + cls), nullptr;
        CCNode* node = loader->createCCNode(parent, &reader);
        if (!node) return fail("could not make a " + cls), nullptr;
        hold(node);
        if (!parent) {
            manager->setRootNode(node);
            if (js) manager->setDocumentControllerName(controller);
        }
        if (!nodeSequences(node)) return nullptr;

        uint32_t regular = 0, extra = 0;
        if (!count(regular, "properties") || !count(extra, "properties")) return nullptr;
        if (static_cast<uint64_t>(regular) + extra > in.remaining()) return fail("more properties than bytes"), nullptr;
        for (uint32_t p = 0; p < regular + extra; ++p) {
            CCBPropertyValue v;
            v.type = static_cast<int>(in.uint());
            std::string name;
            if (!cstring(name)) return nullptr;
            const uint8_t platform = in.byte();
            if (!in.ok()) return fail("truncated property"), nullptr;
            if (v.type < 0 || v.type >= kPropTypeCount)
                return fail("unknown property type " + std::to_string(v.type)), nullptr;
            if (!value(v, parent)) return nullptr;
            if (platform == kPlatformMac) continue;
            if (v.type == kBlock || v.type == kBlockCCControl) {
                callback(node, v);
                continue;
            }
            if (p < regular) loader->onHandleProp(node, parent, name.c_str(), v, &reader);
            recordBase(node, name, v);
        }

        manager->captureBaseValues(node);

        // A nested file's root takes the place of its placeholder, with the
        // placeholder's position, rotation, scale, tag and visibility.
        if (auto* file = dynamic_cast<detail::CCBFileNode*>(node); file && file->getCCBFileNode()) {
            CCNode* embedded = file->getCCBFileNode();
            embedded->setPosition(file->getPosition());
            embedded->setRotation(file->getRotation());
            embedded->setScaleX(file->getScaleX());
            embedded->setScaleY(file->getScaleY());
            embedded->setTag(file->getTag());
            embedded->setVisible(file->isVisible());
            if (!parent) manager->setRootNode(embedded);
            manager->moveNode(file, embedded);
            node = embedded;
        }
        assign(node, assignType, memberName);

        uint32_t children = 0;
        if (!count(children, "children")) return nullptr;
        if (children > 0 && depth + 1 > kMaxDepth) return fail("children nested too deep"), nullptr;
        for (uint32_t c = 0; c < children; ++c) {
            CCNode* child = this->node(node, depth + 1);
            if (!child) return nullptr;
            node->addChild(child);
        }
        return node;
    }

    // The file's value of a property that keyframes may animate.
    void recordBase(CCNode* node, const std::string& name, const CCBPropertyValue& v) {
        CCBAnimatedValue base;
        int subType = 0;
        switch (v.type) {
            case kPosition:
                base.x = v.f[0];
                base.y = v.f[1];
                subType = v.i[0];
                break;
            case kScaleLock:
                base.x = v.f[0];
                base.y = v.f[1];
                subType = v.i[0];
                break;
            case kFloatXY:
                base.x = v.f[0];
                base.y = v.f[1];
                break;
            case kDegrees:
            case kFloat:
                base.x = v.f[0];
                break;
            case kByte:
                base.x = static_cast<float>(v.i[0]);
                break;
            case kColor3:
                base.color = v.color;
                break;
            case kCheck:
                base.flag = v.b[0];
                break;
            case kSpriteFrame:
                base.frame = v.frame;
                break;
            default:
                return;
        }
        manager->setBaseValue(node, name.c_str(), base, v.type, subType);
    }

    CCNode* read() {
        manager = CCBAnimationManager::create();
        manager->retain();
        manager->setRootContainerSize(rootParentSize);
        if (!header() || !stringCache() || !sequences()) return nullptr;
        CCNode* root = node(nullptr, 0);
        if (!root) return nullptr;
        root->setUserObject(manager);
        reader.m_pManagers->addObject(manager);
        reader.m_pManagedNodes->addObject(root);
        return root;
    }
};

CCBReader::CCBReader(CCNodeLoaderLibrary* pLibrary, CCBMemberVariableAssigner* pAssigner,
                     CCBSelectorResolver* pResolver)
    : m_pLibrary(pLibrary ? pLibrary : CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary()),
      m_pAssigner(pAssigner),
      m_pResolver(pResolver) {
    m_pLibrary->retain();
    m_pManagers = newArray();
    m_pManagedNodes = newArray();
    m_pOwnerCallbackNames = newArray();
    m_pOwnerCallbackNodes = newArray();
    m_pOwnerCallbackEvents = newArray();
    m_pOwnerOutletNames = newArray();
    m_pOwnerOutletNodes = newArray();
}

CCBReader::~CCBReader() {
    for (CCArray* a : {m_pManagers, m_pManagedNodes, m_pOwnerCallbackNames, m_pOwnerCallbackNodes,
                       m_pOwnerCallbackEvents, m_pOwnerOutletNames, m_pOwnerOutletNodes}) {
        a->release();
    }
    CC_SAFE_RELEASE(m_pAnimationManager);
    CC_SAFE_RELEASE(m_pOwner);
    m_pLibrary->release();
}

void CCBReader::setAnimationManager(CCBAnimationManager* pManager) {
    CC_SAFE_RETAIN(pManager);
    CC_SAFE_RELEASE(m_pAnimationManager);
    m_pAnimationManager = pManager;
}

void CCBReader::clearLists() {
    for (CCArray* a : {m_pManagers, m_pManagedNodes, m_pOwnerCallbackNames, m_pOwnerCallbackNodes,
                       m_pOwnerCallbackEvents, m_pOwnerOutletNames, m_pOwnerOutletNodes}) {
        a->removeAllObjects();
    }
}

CCNode* CCBReader::readFile(const char* pFileName, CCObject* pOwner, const CCSize& parentSize, unsigned nesting,
                            std::string* why) {
    if (nesting > kMaxNesting) {
        *why = "files nested more than " + std::to_string(kMaxNesting) + " deep";
        return nullptr;
    }
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(CCFileCrypto::sharedFileCrypto()->getFileData(pFileName, "rb", &size));
    if (!data || size == 0) {
        *why = "cannot be read";
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        *why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    return readData(data.get(), size, pOwner, parentSize, pFileName, nesting, why);
}

CCNode* CCBReader::readData(const unsigned char* pData, unsigned long nSize, CCObject* pOwner, const CCSize& parentSize,
                            const char* pName, unsigned nesting, std::string* why) {
    Impl impl(*this, pData, nSize, pName, parentSize, nesting);
    CCNode* root = impl.read();
    if (!root) {
        *why = impl.why.empty() ? "unreadable" : impl.why;
        return nullptr;
    }
    if (nesting == 0) setAnimationManager(impl.manager);
    (void)pOwner;
    return root;
}

CCNode* CCBReader::start(CCNode* root, const std::string& why, const char* pName) {
    if (!root) {
        CCLog("CCBReader: %s: %s", pName ? pName : "(null)", why.c_str());
        return nullptr;
    }
    // Every document's autoplay sequence, the nested ones' included.
    for (unsigned i = 0; i < m_pManagers->count(); ++i) {
        auto* manager = static_cast<CCBAnimationManager*>(m_pManagers->objectAtIndex(i));
        if (manager->getAutoPlaySequenceId() != -1) {
            manager->runAnimationsForSequenceIdTweenDuration(manager->getAutoPlaySequenceId(), 0);
        }
    }
    return root;
}

void CCBReader::setOwner(CCObject* pOwner) {
    CC_SAFE_RETAIN(pOwner);
    CC_SAFE_RELEASE(m_pOwner);
    m_pOwner = pOwner;
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pFileName, CCObject* pOwner) {
    return readNodeGraphFromFile(pFileName, pOwner, CCDirector::sharedDirector()->getWinSize());
}

CCNode* CCBReader::readNodeGraphFromFile(const char* pFileName, CCObject* pOwner, const CCSize& parentSize) {
    clearLists();
    setOwner(pOwner);
    setAnimationManager(nullptr);
    m_nNodesRead = 0;
    std::string why;
    CCNode* root = pFileName ? readFile(pFileName, pOwner, parentSize, 0, &why) : nullptr;
    if (!pFileName) why = "no file named";
    return start(root, why, pFileName);
}

CCNode* CCBReader::readNodeGraphFromData(const unsigned char* pData, unsigned long nSize, CCObject* pOwner,
                                         const CCSize& parentSize, const char* pName) {
    clearLists();
    setOwner(pOwner);
    setAnimationManager(nullptr);
    m_nNodesRead = 0;
    std::string why = "no data";
    CCNode* root = pData && nSize > 0 ? readData(pData, nSize, pOwner, parentSize, pName, 0, &why) : nullptr;
    return start(root, why, pName);
}

CCScene* CCBReader::createSceneWithNodeGraphFromFile(const char* pFileName, CCObject* pOwner) {
    CCNode* node = readNodeGraphFromFile(pFileName, pOwner);
    if (!node) return nullptr;
    CCScene* scene = CCScene::create();
    scene->addChild(node);
    return scene;
}

}  // namespace cocos2d::extension
