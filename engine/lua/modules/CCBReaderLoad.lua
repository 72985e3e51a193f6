-- CCBReaderLoad: reads a CocosBuilder file through CCBProxy and hands its
-- member variables and callbacks to the scripts' tables. The ccb table
-- convention: ccb[documentControllerName] is the table that receives a
-- document's variables, whose functions are its callbacks (its timelines'
-- callback keyframes too) and which gets the document's animation manager
-- as mAnimationManager; nested files' documents each reach their own table.
-- The owner's variables and callbacks go to the owner table: the third
-- argument when it is a table, else ccb[ownerName] when the third is true.
ccb = ccb or {}

local function stringAt(array, i)
    return tolua.cast(array:objectAtIndex(i), "CCString"):getCString()
end

local function bindCallbacks(proxy, controller, names, nodes, events)
    for i = 0, names:count() - 1 do
        local callback = controller[stringAt(names, i)]
        if type(callback) == "function" then
            local node = tolua.cast(nodes:objectAtIndex(i), "CCNode")
            local controlEvents = 0
            if events ~= nil and i < events:count() then
                controlEvents = tolua.cast(events:objectAtIndex(i), "CCInteger"):getValue()
            end
            proxy:setCallback(node, callback, controlEvents)
        end
    end
end

local function bindOutlets(proxy, controller, names, nodes)
    for i = 0, names:count() - 1 do
        local node = tolua.cast(nodes:objectAtIndex(i), "CCNode")
        controller[stringAt(names, i)] = tolua.cast(node, proxy:getNodeTypeName(node))
    end
end

function CCBReaderLoad(fileName, proxy, owner, ownerName)
    if proxy == nil then return nil end
    local reader = proxy:createCCBReader()
    local node = proxy:readCCBFromFile(fileName, reader, owner ~= nil and owner ~= false)
    if node == nil then return nil end

    local ownerTable = owner
    if type(owner) ~= "table" then ownerTable = ownerName and ccb[ownerName] or nil end
    if type(ownerTable) == "table" then
        bindCallbacks(proxy, ownerTable, reader:getOwnerCallbackNames(), reader:getOwnerCallbackNodes(),
                      reader:getOwnerCallbackControlEvents())
        bindOutlets(proxy, ownerTable, reader:getOwnerOutletNames(), reader:getOwnerOutletNodes())
    end

    local managers = reader:getAnimationManagersForNodes()
    for i = 0, managers:count() - 1 do
        local manager = tolua.cast(managers:objectAtIndex(i), "CCBAnimationManager")
        local controller = ccb[manager:getDocumentControllerName()]
        if type(controller) == "table" then
            bindCallbacks(proxy, controller, manager:getDocumentCallbackNames(), manager:getDocumentCallbackNodes(),
                          manager:getDocumentCallbackControlEvents())
            bindOutlets(proxy, controller, manager:getDocumentOutletNames(), manager:getDocumentOutletNodes())
            controller["mAnimationManager"] = manager
        end
        -- Callback keyframes: "1:name" calls the document's table, "2:name" the owner's.
        local keys = manager:getKeyframeCallbacks()
        for k = 0, keys:count() - 1 do
            local key = stringAt(keys, k)
            local target, name = string.match(key, "^(%d+):(.*)$")
            local receiver = nil
            if target == "1" then receiver = controller elseif target == "2" then receiver = ownerTable end
            if type(receiver) == "table" and type(receiver[name]) == "function" then
                manager:setCallFuncForLuaCallbackNamed(CCCallFunc:create(receiver[name]), key)
            end
        end
    end
    return node
end

-- The name 2.2's scripts use.
function CCBuilderReaderLoad(fileName, proxy, owner)
    return CCBReaderLoad(fileName, proxy, owner)
end

return CCBReaderLoad
