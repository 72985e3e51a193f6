-- extern: classes for scripts and two scheduling helpers.

-- A deep copy of a value; tables shared inside it stay shared in the copy.
function clone(object)
    local copies = {}
    local function copy(value)
        if type(value) ~= "table" then return value end
        if copies[value] then return copies[value] end
        local result = {}
        copies[value] = result
        for k, v in pairs(value) do result[copy(k)] = copy(v) end
        return setmetatable(result, getmetatable(value))
    end
    return copy(object)
end

-- class(name, super): super is a table (a Lua class), a function that makes
-- the native object to extend (for example function() return CCNode:create() end),
-- or nil. Instances come from Class.new(...), which calls ctor(...).
function class(classname, super)
    local superType = type(super)
    local cls

    if superType ~= "function" and superType ~= "table" then
        superType = nil
        super = nil
    end

    if superType == "function" or (super and super.__ctype == 1) then
        -- extends a native object
        cls = {}
        if superType == "table" then
            for k, v in pairs(super) do cls[k] = v end
            cls.__create = super.__create
            cls.super = super
        else
            cls.__create = super
        end
        cls.ctor = function() end
        cls.__cname = classname
        cls.__ctype = 1

        function cls.new(...)
            local instance = cls.__create(...)
            -- the instance's own methods, then the class's
            for k, v in pairs(cls) do instance[k] = v end
            instance.class = cls
            instance:ctor(...)
            return instance
        end
    else
        -- a pure Lua class
        if super then
            cls = clone(super)
            cls.super = super
        else
            cls = {ctor = function() end}
        end
        cls.__cname = classname
        cls.__ctype = 2
        cls.__index = cls

        function cls.new(...)
            local instance = setmetatable({}, cls)
            instance.class = cls
            instance:ctor(...)
            return instance
        end
    end

    return cls
end

-- Calls callback(dt) on node every delay seconds while node runs.
function schedule(node, callback, delay)
    local action = CCRepeatForever:create(CCSequence:createWithTwoActions(
        CCDelayTime:create(delay), CCCallFunc:create(callback)))
    node:runAction(action)
    return action
end

-- Calls callback once, delay seconds from now, while node runs.
function performWithDelay(node, callback, delay)
    local action = CCSequence:createWithTwoActions(CCDelayTime:create(delay), CCCallFunc:create(callback))
    node:runAction(action)
    return action
end
