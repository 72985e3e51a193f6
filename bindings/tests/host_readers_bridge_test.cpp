// From Lua: the data-file readers, the channel bridge and the base functions
// of the first unit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bridge_testing.h"
#include "crypto/xxtea.h"
#include "engine/CCFileCrypto.h"
#include "host/account_platform.h"
#include "script_host.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

using bindings_testing::ScriptHost;

namespace {

std::string argumentError(const std::string& function, int position, const std::string& passed,
                          const std::string& expected) {
    return "error: [string \"test\"]:1: error in function '" + function + "'.\n     argument #" +
           std::to_string(position) + " is '" + passed + "'; '" + expected + "' expected.\n";
}

// A directory of the test's own, exposed to the scripts as the global `dir`.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp.path();
        ASSERT_EQ(host.run("dir = '" + dir.string() + "/'"), "");
        cocos2d::CCFileCrypto::sharedFileCrypto()->setXXTEAKeyAndSign(
            crypto::configuredKey(), crypto::configuredKeyLength(), crypto::configuredSign(),
            crypto::configuredSignLength());
    }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    ScriptHost host;
    lumira_testing::TempDir tmp;
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ScriptFiles, FileBaseReadsLines) {
    write("lines.txt", "a\r\nb");
    write("secret.txt", crypto_testing::encryptConfigured("a\r\nb"));
    for (const char* name : {"lines.txt", "secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(host.outcome(std::string("local f = CFileBase:create() "
                                           "local opened = f:open(dir .. '") +
                               name +
                               "', 'r') "
                               "local all = f:readAll() "
                               "local one = f:readLine() local good = f:isGood() "
                               "local two = f:readLine() "
                               "return table.concat({tostring(opened), string.format('%q', all), "
                               "string.format('%q', one), tostring(good), two, "
                               "tostring(f:isGood())}, ',')"),
                  "true,\"a\\13\\\nb\",\"a\\13\",true,b,false");
    }
}

TEST_F(ScriptFiles, FileBaseLongLinesAndMissingFiles) {
    write("long.txt", std::string(1500, 'x') + "\nnext\n");
    EXPECT_EQ(host.outcome("local f = CFileBase:create() f:open(dir .. 'long.txt', 'r') "
                           "local first = f:readLine() "
                           "return #first .. ',' .. f:readLine() .. ',' .. tostring(f:isGood())"),
              "1023,next,false");
    EXPECT_EQ(host.outcome("local f = CFileBase:create() local ok = f:open(dir .. 'none.txt', 'r') "
                           "return tostring(ok) .. ',' .. tostring(f:isGood()) .. ',[' .. f:readAll() .. ']'"),
              "true,false,[]");
    EXPECT_EQ(host.outcome("return CFileBase.create()"), argumentError("create", 1, "[no object]", "CFileBase"));
    EXPECT_EQ(host.outcome("local f = CFileBase:create() return f:readLine(1)"),
              argumentError("readLine", 2, "number", "[no object]"));
}

TEST_F(ScriptFiles, LoadXmlAndPlist) {
    write("doc.xml", "<item id=\"7\"><name>a \xc3\xa9 \xe4\xb8\xad \xe2\x82\xac \xf0\x9f\x98\x80 b</name><n/></item>");
    write("secret.plist", crypto_testing::encryptConfigured(
                              "<plist version=\"1.0\"><dict><key>list</key><array>"
                              "<dict><key>v</key><integer>12abc</integer></dict>"
                              "<dict><key>v</key><true/></dict>"
                              "<dict><key>v</key><false/></dict></array>"
                              "<key>inner</key><dict><key>s</key><string>x</string></dict></dict></plist>"));
    write("broken.xml", "this is not xml");
    EXPECT_EQ(
        host.outcome("local t = loadXML(dir .. 'doc.xml') "
                     "local name = t._Values[1] "
                     "local bytes = {} for i = 1, #name._Values[1] do "
                     "bytes[#bytes + 1] = string.format('%02x', name._Values[1]:byte(i)) end "
                     "return table.concat({t._Name, t._Attributes.id, name._Name, table.concat(bytes), "
                     "tostring(name._Attributes), t._Values[2]._Name, '[' .. t._Values[2]._Values[1] .. ']'}, ',')"),
        "item,7,name,6120a8a620d6d020802020"
        "62,nil,n,[]");
    EXPECT_EQ(host.outcome("local t = loadPlist(dir .. 'secret.plist') "
                           "return table.concat({#t.list, t.list[1].v, tostring(t.list[2].v), "
                           "tostring(t.list[3].v), t.inner.s}, ',')"),
              "3,12,true,false,x");
    EXPECT_EQ(host.outcome("return tostring(loadXML(dir .. 'none.xml')) .. tostring(loadPlist(dir .. 'broken.xml')) "
                           ".. tostring(loadXML(nil))"),
              "nilnilnil");
}

TEST_F(ScriptFiles, BaseFunctions) {
    EXPECT_EQ(host.outcome("return GetMemStatus()"), argumentError("GetMemStatus", 1, "[no object]", "number"));
    EXPECT_EQ(host.outcome("local a, b, c = GetMemStatus(0, 0, 0) "
                           "return type(a) .. type(b) .. type(c) .. tostring(a > 0)"),
              "numbernumbernumbertrue");
    EXPECT_EQ(host.outcome("local t = TimeGet() return type(t) .. tostring(t >= 0 and t < 2^32)"), "numbertrue");
    EXPECT_EQ(host.outcome("return GetPlatformType() .. ',' .. GetDebug()"), "3,0");
    EXPECT_EQ(host.outcome("return tostring(MakeSureDirectoryExist(dir .. 'a/b/c', 47))"), "true");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    EXPECT_EQ(host.outcome("return getUTF8CharaterByteLen('a\\195\\169', 1) .. getUTF8CharaterByteLen('a', 0)"), "21");
    EXPECT_EQ(host.outcome("return MD5('abc')"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(host.outcome("return MD5()"), argumentError("MD5", 1, "[no object]", "string"));
}

namespace {

class ScriptBridge : public ::testing::Test {
protected:
    void SetUp() override {
        host_testing::resetBridge();
        ASSERT_EQ(host.run("events = {} "
                           "function record(code, text) events[#events + 1] = code .. ':' .. text end"),
                  "");
    }
    void TearDown() override { host_testing::resetBridge(); }
    std::string events() { return host.eval("table.concat(events, ',')"); }

    ScriptHost host;
    host::FakeAccountPlatform& platform = host::FakeAccountPlatform::shared();
};

}  // namespace

TEST_F(ScriptBridge, FirstCallMakesTheOneBridge) {
    EXPECT_EQ(host.outcome("local a = createdistributionSdk(5) local b = createdistributionSdk(dsdk_dj) "
                           "return tostring(rawequal(a, b)) .. ',' .. a:getScriptHandler()"),
              "true,0");
    // The no-channel bridge answers at once through the handler.
    EXPECT_EQ(host.outcome("local sdk = createdistributionSdk(dsdk_dj) "
                           "local r = {} "
                           "r[1] = tostring(sdk:initSdk()) sdk:registerScriptHandler(record) "
                           "r[2] = tostring(sdk:getScriptHandler() > 0) "
                           "sdk:initSdk() sdk:showLogin() sdk:showLogout() sdk:showChgAccount() "
                           "sdk:unregisterScriptHandler() sdk:showLogin() "
                           "r[3] = sdk:getScriptHandler() return table.concat(r, ',')"),
              "true,true,0");
    EXPECT_EQ(events(), "0:,1:,2:,3:");
    EXPECT_EQ(host.outcome("return DSDK_EVENT_INIT .. DSDK_EVENT_LOGIN .. DSDK_EVENT_LOGOUT .. "
                           "DSDK_EVENT_CHGACCOUNT .. dsdk_none .. dsdk_uc .. dsdk_dj"),
              "0123012");
    EXPECT_EQ(host.outcome("return createdistributionSdk()"),
              argumentError("createdistributionSdk", 1, "[no object]", "number"));
    EXPECT_EQ(host.outcome("return createdistributionSdk(0):registerScriptHandler(nil)"),
              argumentError("registerScriptHandler", 2, "nil", "value"));
}

TEST_F(ScriptBridge, ChannelPlatformEvents) {
    ASSERT_EQ(host.run("sdk = createdistributionSdk(dsdk_dj) sdk:registerScriptHandler(record) "
                       "sdk:initSdk() sdk:initSdk() sdk:showLogin() sdk:showLogin()"),
              "");
    EXPECT_EQ(platform.record().initialisations, 1);
    EXPECT_EQ(platform.record().loginWindowOpens, 1);
    platform.finishLogin("tok", "42");
    ASSERT_EQ(host.run("sdk:showChgAccount()"), "");
    platform.finishLogin("tok2", "42");
    platform.finishLogin("tok3", "77");
    ASSERT_EQ(host.run("sdk:showLogout()"), "");
    EXPECT_EQ(platform.record().logoutRequests, 1);
    platform.finishLogout("7", "busy");
    platform.finishLogout("0", "");
    EXPECT_FALSE(platform.record().autoLogin);
    EXPECT_EQ(events(), "1:tok|42,3:tok2|42,1:tok3|77,2:7|busy,2:");
}
