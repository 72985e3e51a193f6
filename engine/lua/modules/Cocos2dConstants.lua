-- Cocos2dConstants: the engine's constants. The host binds them as globals;
-- this module fills any a script expects that is not bound, and never
-- replaces a bound value.
local constants = {
    kCCTextAlignmentLeft = 0, kCCTextAlignmentCenter = 1, kCCTextAlignmentRight = 2,
    kCCVerticalTextAlignmentTop = 0, kCCVerticalTextAlignmentCenter = 1, kCCVerticalTextAlignmentBottom = 2,
    kCCDirectorProjection2D = 0, kCCDirectorProjection3D = 1, kCCDirectorProjectionCustom = 3,
    kCCDirectorProjectionDefault = 1,
    kCCTouchesAllAtOnce = 0, kCCTouchesOneByOne = 1,
    kCCMenuHandlerPriority = -128, kCCMenuStateWaiting = 0, kCCMenuStateTrackingTouch = 1,
    kCCNodeTagInvalid = -1, kCCActionTagInvalid = -1,
    kCCRepeatForever = 4294967294,
    kCCPositionTypeFree = 0, kCCPositionTypeRelative = 1, kCCPositionTypeGrouped = 2,
    kCCParticleDurationInfinity = -1, kCCParticleStartSizeEqualToEndSize = -1,
    kCCParticleStartRadiusEqualToEndRadius = -1, kCCParticleModeGravity = 0, kCCParticleModeRadius = 1,
    kCCProgressTimerTypeRadial = 0, kCCProgressTimerTypeBar = 1,
    kCCTransitionOrientationLeftOver = 0, kCCTransitionOrientationRightOver = 1,
    kCCTransitionOrientationUpOver = 0, kCCTransitionOrientationDownOver = 1,
    kCCTexture2DPixelFormat_RGBA8888 = 0, kCCTexture2DPixelFormat_RGB888 = 1, kCCTexture2DPixelFormat_RGB565 = 2,
    kCCTexture2DPixelFormat_A8 = 3, kCCTexture2DPixelFormat_I8 = 4, kCCTexture2DPixelFormat_AI88 = 5,
    kCCTexture2DPixelFormat_RGBA4444 = 6, kCCTexture2DPixelFormat_RGB5A1 = 7,
    kCCTexture2DPixelFormat_PVRTC4 = 8, kCCTexture2DPixelFormat_PVRTC2 = 9,
    kCCTexture2DPixelFormat_Default = 0,
    kCCLabelAutomaticWidth = -1,
    kResolutionExactFit = 0, kResolutionNoBorder = 1, kResolutionShowAll = 2,
    kResolutionFixedHeight = 3, kResolutionFixedWidth = 4, kResolutionUnKnown = 5,
    kCCVertexAttrib_Position = 0, kCCVertexAttrib_Color = 1, kCCVertexAttrib_TexCoords = 2,
    kCCVertexAttribFlag_None = 0, kCCVertexAttribFlag_Position = 1, kCCVertexAttribFlag_Color = 2,
    kCCVertexAttribFlag_TexCoords = 4, kCCVertexAttribFlag_PosColorTex = 7,
    kCCPrioritySystem = -2147483648, kCCPriorityNonSystemMin = -2147483647,
}
for name, value in pairs(constants) do
    if _G[name] == nil then _G[name] = value end
end
return constants
