-- CCBReaderLoad: reads a CocosBuilder file through CCBProxy and hands its
-- member variables and callbacks to the owner table the script names.
-- The ccb table convention: ccb[documentControllerName] is the table that
-- receives the document's variables and whose functions are its callbacks.
ccb = ccb or {}

function CCBReaderLoad(fileName, proxy, owner, ownerName)
    if proxy == nil then return nil end
    local reader = proxy:createCCBReader()
    local node = reader:load(fileName)
    local controller = ownerName and ccb[ownerName] or owner
    if type(controller) ~= "table" then return node end

    -- The document's owner variables and callbacks.
    local ownerCallbackNames = reader:getOwnerCallbackNames()
    local ownerCallbackNodes = reader:getOwnerCallbackNodes()
    for i = 1, ownerCallbackNames:count() do
        local name = tolua.cast(ownerCallbackNames:objectAtIndex(i - 1), "CCString"):getCString()
        local callbackNode = tolua.cast(ownerCallbackNodes:objectAtIndex(i - 1), "CCNode")
        if type(controller[name]) == "function" then
            proxy:setCallback(callbackNode, controller[name])
        end
    end
    local ownerOutletNames = reader:getOwnerOutletNames()
    local ownerOutletNodes = reader:getOwnerOutletNodes()
    for i = 1, ownerOutletNames:count() do
        local name = tolua.cast(ownerOutletNames:objectAtIndex(i - 1), "CCString"):getCString()
        local outletNode = tolua.cast(ownerOutletNodes:objectAtIndex(i - 1), "CCNode")
        controller[name] = tolua.cast(outletNode, proxy:getNodeTypeName(outletNode))
    end
    return node
end

return CCBReaderLoad
