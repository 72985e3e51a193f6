-- GuiConstants: the layout widgets' enumerations grouped by kind in the ccs
-- table, with the values the host binds as globals.
ccs = ccs or {}

ccs.BrightStyle = { none = BRIGHT_NONE, normal = BRIGHT_NORMAL, highlight = BRIGHT_HIGHLIGHT }
ccs.WidgetType = { widget = WidgetTypeWidget, container = WidgetTypeContainer }
ccs.TextureResType = { localType = UI_TEX_TYPE_LOCAL, plistType = UI_TEX_TYPE_PLIST }
ccs.TouchEventType = {
    began = TOUCH_EVENT_BEGAN, moved = TOUCH_EVENT_MOVED, ended = TOUCH_EVENT_ENDED, canceled = TOUCH_EVENT_CANCELED,
}
ccs.SizeType = { absolute = SIZE_ABSOLUTE, percent = SIZE_PERCENT }
ccs.PositionType = { absolute = POSITION_ABSOLUTE, percent = POSITION_PERCENT }
ccs.CheckBoxEventType = { selected = CHECKBOX_STATE_EVENT_SELECTED, unselected = CHECKBOX_STATE_EVENT_UNSELECTED }
ccs.TextFiledEventType = {
    attach_with_ime = TEXTFIELD_EVENT_ATTACH_WITH_IME, detach_with_ime = TEXTFIELD_EVENT_DETACH_WITH_IME,
    insert_text = TEXTFIELD_EVENT_INSERT_TEXT, delete_backward = TEXTFIELD_EVENT_DELETE_BACKWARD,
}
ccs.LayoutBackGroundColorType = {
    none = LAYOUT_COLOR_NONE, solid = LAYOUT_COLOR_SOLID, gradient = LAYOUT_COLOR_GRADIENT,
}
ccs.LayoutType = {
    absolute = LAYOUT_ABSOLUTE, linearVertical = LAYOUT_LINEAR_VERTICAL,
    linearHorizontal = LAYOUT_LINEAR_HORIZONTAL, relative = LAYOUT_RELATIVE,
}
ccs.LayoutClippingType = { stencil = LAYOUT_CLIPPING_STENCIL, scissor = LAYOUT_CLIPPING_SCISSOR }
ccs.UILayoutParameterType = {
    none = LAYOUT_PARAMETER_NONE, linear = LAYOUT_PARAMETER_LINEAR, relative = LAYOUT_PARAMETER_RELATIVE,
}
ccs.UILinearGravity = {
    none = LINEAR_GRAVITY_NONE, left = LINEAR_GRAVITY_LEFT, top = LINEAR_GRAVITY_TOP,
    right = LINEAR_GRAVITY_RIGHT, bottom = LINEAR_GRAVITY_BOTTOM,
    centerVertical = LINEAR_GRAVITY_CENTER_VERTICAL, centerHorizontal = LINEAR_GRAVITY_CENTER_HORIZONTAL,
}
ccs.UIRelativeAlign = {
    alignNone = RELATIVE_ALIGN_NONE,
    alignParentTopLeft = RELATIVE_ALIGN_PARENT_TOP_LEFT,
    alignParentTopCenterHorizontal = RELATIVE_ALIGN_PARENT_TOP_CENTER_HORIZONTAL,
    alignParentTopRight = RELATIVE_ALIGN_PARENT_TOP_RIGHT,
    alignParentLeftCenterVertical = RELATIVE_ALIGN_PARENT_LEFT_CENTER_VERTICAL,
    centerInParent = RELATIVE_CENTER_IN_PARENT,
    alignParentRightCenterVertical = RELATIVE_ALIGN_PARENT_RIGHT_CENTER_VERTICAL,
    alignParentLeftBottom = RELATIVE_ALIGN_PARENT_LEFT_BOTTOM,
    alignParentBottomCenterHorizontal = RELATIVE_ALIGN_PARENT_BOTTOM_CENTER_HORIZONTAL,
    alignParentRightBottom = RELATIVE_ALIGN_PARENT_RIGHT_BOTTOM,
    locationAboveLeftAlign = RELATIVE_LOCATION_ABOVE_LEFTALIGN,
    locationAboveCenter = RELATIVE_LOCATION_ABOVE_CENTER,
    locationAboveRightAlign = RELATIVE_LOCATION_ABOVE_RIGHTALIGN,
    locationLeftOfTopAlign = RELATIVE_LOCATION_LEFT_OF_TOPALIGN,
    locationLeftOfCenter = RELATIVE_LOCATION_LEFT_OF_CENTER,
    locationLeftOfBottomAlign = RELATIVE_LOCATION_LEFT_OF_BOTTOMALIGN,
    locationRightOfTopAlign = RELATIVE_LOCATION_RIGHT_OF_TOPALIGN,
    locationRightOfCenter = RELATIVE_LOCATION_RIGHT_OF_CENTER,
    locationRightOfBottomAlign = RELATIVE_LOCATION_RIGHT_OF_BOTTOMALIGN,
    locationBelowLeftAlign = RELATIVE_LOCATION_BELOW_LEFTALIGN,
    locationBelowCenter = RELATIVE_LOCATION_BELOW_CENTER,
    locationBelowRightAlign = RELATIVE_LOCATION_BELOW_RIGHTALIGN,
}
ccs.SliderEventType = { percent_changed = SLIDER_PERCENTCHANGED }
ccs.LoadingBarType = { left = LoadingBarTypeLeft, right = LoadingBarTypeRight }
ccs.SCROLLVIEW_DIR = {
    none = SCROLLVIEW_DIR_NONE, vertical = SCROLLVIEW_DIR_VERTICAL,
    horizontal = SCROLLVIEW_DIR_HORIZONTAL, both = SCROLLVIEW_DIR_BOTH,
}
ccs.ScrollviewEventType = {
    scrollToTop = SCROLLVIEW_EVENT_SCROLL_TO_TOP, scrollToBottom = SCROLLVIEW_EVENT_SCROLL_TO_BOTTOM,
    scrollToLeft = SCROLLVIEW_EVENT_SCROLL_TO_LEFT, scrollToRight = SCROLLVIEW_EVENT_SCROLL_TO_RIGHT,
    scrolling = SCROLLVIEW_EVENT_SCROLLING,
    bounceTop = SCROLLVIEW_EVENT_BOUNCE_TOP, bounceBottom = SCROLLVIEW_EVENT_BOUNCE_BOTTOM,
    bounceLeft = SCROLLVIEW_EVENT_BOUNCE_LEFT, bounceRight = SCROLLVIEW_EVENT_BOUNCE_RIGHT,
}
ccs.PageViewEventType = { turning = PAGEVIEW_EVENT_TURNING }
ccs.PVTouchDir = { touchLeft = PAGEVIEW_TOUCHLEFT, touchRight = PAGEVIEW_TOUCHRIGHT }
ccs.ListViewGravity = {
    left = LISTVIEW_GRAVITY_LEFT, right = LISTVIEW_GRAVITY_RIGHT,
    centerHorizontal = LISTVIEW_GRAVITY_CENTER_HORIZONTAL, top = LISTVIEW_GRAVITY_TOP,
    bottom = LISTVIEW_GRAVITY_BOTTOM, centerVertical = LISTVIEW_GRAVITY_CENTER_VERTICAL,
}
ccs.ListViewEventType = {
    onsSelectedItemStart = LISTVIEW_ONSELECTEDITEM_START, onsSelectedItemEnd = LISTVIEW_ONSELECTEDITEM_END,
}

return ccs
