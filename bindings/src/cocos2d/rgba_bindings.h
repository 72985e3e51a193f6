// The colour and opacity methods of the engine's RGBA classes (CCNodeRGBA,
// CCLayerRGBA, CCLabelBMFont...): BIND_RGBA defines them, REG_RGBA
// registers them inside the class's module.
#pragma once

#include "bindings/shapes.h"

#define BIND_RGBA(Class)                                               \
    BIND_GET(Class, #Class, getOpacity)                                \
    BIND_GET(Class, #Class, getDisplayedOpacity)                       \
    BIND_SET_BYTE(Class, setOpacity)                                   \
    BIND_SET_BYTE(Class, updateDisplayedOpacity)                       \
    BIND_GET(Class, #Class, isCascadeOpacityEnabled)                   \
    BIND_SET_BOOL(Class, setCascadeOpacityEnabled)                     \
    BIND_GET_VIEW(Class, #Class, getColor, "const ccColor3B")          \
    BIND_GET_VIEW(Class, #Class, getDisplayedColor, "const ccColor3B") \
    BIND_SET_VALUE(Class, setColor, ccColor3B)                         \
    BIND_SET_VALUE(Class, updateDisplayedColor, ccColor3B)             \
    BIND_GET(Class, #Class, isCascadeColorEnabled)                     \
    BIND_SET_BOOL(Class, setCascadeColorEnabled)                       \
    BIND_SET_BOOL(Class, setOpacityModifyRGB)                          \
    BIND_GET(Class, #Class, isOpacityModifyRGB)

#define REG_RGBA(Class)                   \
    REG(Class, getOpacity);               \
    REG(Class, getDisplayedOpacity);      \
    REG(Class, setOpacity);               \
    REG(Class, updateDisplayedOpacity);   \
    REG(Class, isCascadeOpacityEnabled);  \
    REG(Class, setCascadeOpacityEnabled); \
    REG(Class, getColor);                 \
    REG(Class, getDisplayedColor);        \
    REG(Class, setColor);                 \
    REG(Class, updateDisplayedColor);     \
    REG(Class, isCascadeColorEnabled);    \
    REG(Class, setCascadeColorEnabled);   \
    REG(Class, setOpacityModifyRGB);      \
    REG(Class, isOpacityModifyRGB)
