// Macros shared by the engine layer and the code built on it.
#pragma once

#include <cstdio>

#define NS_CC_BEGIN namespace cocos2d {
#define NS_CC_END }
#define USING_NS_CC using namespace cocos2d

#define CC_SAFE_DELETE(p) \
    do {                  \
        delete (p);       \
        (p) = nullptr;    \
    } while (0)
#define CC_SAFE_DELETE_ARRAY(p) \
    do {                        \
        delete[](p);            \
        (p) = nullptr;          \
    } while (0)
#define CC_SAFE_RELEASE(p)  \
    do {                    \
        if (p) {            \
            (p)->release(); \
        }                   \
    } while (0)
#define CC_SAFE_RELEASE_NULL(p) \
    do {                        \
        if (p) {                \
            (p)->release();     \
            (p) = nullptr;      \
        }                       \
    } while (0)
#define CC_SAFE_RETAIN(p)  \
    do {                   \
        if (p) {           \
            (p)->retain(); \
        }                  \
    } while (0)
#define CC_BREAK_IF(cond) \
    if (cond) break

// create() for classes with a bool init(): autoreleased object or null.
#define CREATE_FUNC(__TYPE__)                                 \
    static __TYPE__* create() {                               \
        __TYPE__* pRet = new __TYPE__();                      \
        return ::cocos2d::ccAutoreleased(pRet, pRet->init()); \
    }

#define CC_SYNTHESIZE(varType, varName, funName)                 \
protected:                                                       \
    varType varName;                                             \
                                                                 \
public:                                                          \
    virtual varType get##funName(void) const { return varName; } \
    virtual void set##funName(varType var) { varName = var; }

#define CC_PROPERTY(varType, varName, funName) \
protected:                                     \
    varType varName;                           \
                                               \
public:                                        \
    virtual varType get##funName(void);        \
    virtual void set##funName(varType var);

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

namespace cocos2d {
// Console output of the engine: printf-style, a line feed is appended.
void CCLog(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
}  // namespace cocos2d

#ifdef NDEBUG
#define CCLOG(...) \
    do {           \
    } while (0)
#else
#define CCLOG(...) ::cocos2d::CCLog(__VA_ARGS__)
#endif
#define CCLOGINFO(...) \
    do {               \
    } while (0)
#define CCLOGWARN(...) CCLOG(__VA_ARGS__)
#define CCLOGERROR(...) ::cocos2d::CCLog(__VA_ARGS__)

// A failed engine assertion is logged; the caller then takes its guarded path.
#define CCAssert(cond, msg)                                                           \
    do {                                                                              \
        if (!(cond)) {                                                                \
            ::cocos2d::CCLog("Assert failed: %s (%s:%d)", (msg), __FILE__, __LINE__); \
        }                                                                             \
    } while (0)
