#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "decryption.h"
#include "hex.h"
#include "host/xml_file.h"
#include "lua_dump.h"
#include "temp_dir.h"
#include "xxtea_encrypt.h"

namespace {

using lumira_testing::TempDir;

struct LuaCloser {
    void operator()(lua_State* L) const { lua_close(L); }
};
using Lua = std::unique_ptr<lua_State, LuaCloser>;

enum class Kind { Xml, Plist };

// Parses `text` and returns the built table's dump ("-" when nothing was
// pushed), checking that exactly the reported number of values was pushed.
std::string build(const std::string& text, Kind kind, bool convert = true) {
    Lua L(luaL_newstate());
    CXmlFile file;
    EXPECT_TRUE(
        file.readData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), "UTF8"));
    xmlNode* root = file.getRootElement();
    if (!root) return "no root";
    const int pushed = kind == Kind::Xml ? file.buildTablebyElement(L.get(), root, convert, 0)
                                         : file.buildTablebyElementPlist(L.get(), root, convert, 0);
    EXPECT_EQ(lua_gettop(L.get()), pushed);
    return pushed == 1 ? luaDump(L.get(), -1) : "-";
}

std::string plist(const std::string& body) {
    return build(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">" +
            body + "</plist>",
        Kind::Plist);
}

}  // namespace

TEST(XmlFile, ElementTables) {
    struct Case {
        const char* xml;
        const char* table;
    };
    const Case cases[] = {
        {"<item id=\"7\" name=\"x\">hello</item>",
         "{_Attributes={id=\"7\",name=\"x\"},_Name=\"item\",_Values={1=\"hello\"}}"},
        {"<a>plain</a>", "{_Name=\"a\",_Values={1=\"plain\"}}"},
        {"<a/>", "{_Name=\"a\",_Values={1=\"\"}}"},
        {"<a>x<b>1</b><!-- c -->y<c k=\"\"/>z</a>",
         "{_Name=\"a\",_Values={1={_Name=\"b\",_Values={1=\"1\"}},"
         "2={_Attributes={k=\"\"},_Name=\"c\",_Values={1=\"\"}}}}"},
        {"<a><![CDATA[<b>]]>&amp;</a>", "{_Name=\"a\",_Values={1=\"<b>&\"}}"},
        {"<n:a xmlns:n=\"urn:x\"><n:b>t</n:b></n:a>", "{_Name=\"a\",_Values={1={_Name=\"b\",_Values={1=\"t\"}}}}"},
        // Texts and attribute values in GBK; names stay as written.
        {"<\xc3\xa9 t=\"\xe4\xb8\xad\">\xc3\xa9\xf0\x9f\x98\x80</\xc3\xa9>",
         "{_Attributes={t=\"\\xd6\\xd0\"},_Name=\"\\xc3\\xa9\",_Values={1=\"\\xa8\\xa6\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(build(c.xml, Kind::Xml), c.table);
    }
}

TEST(XmlFile, WithoutConversionTextsStayUtf8) {
    EXPECT_EQ(build("<a>\xc3\xa9</a>", Kind::Xml, false), "{_Name=\"a\",_Values={1=\"\\xc3\\xa9\"}}");
}

TEST(XmlFile, PropertyLists) {
    struct Case {
        const char* body;
        const char* table;
    };
    const Case cases[] = {
        {"<dict><key>list</key><array>"
         "<dict><key>a</key><integer>1</integer></dict>"
         "<dict><key>a</key><integer>2</integer></dict>"
         "<dict><key>a</key><integer>3</integer></dict></array></dict>",
         "{list={1={a=1},2={a=2},3={a=3}}}"},
        {"<dict><key>m</key><array><array><string>x</string></array><array/></array></dict>", "{m={1={1=\"x\"},2={}}}"},
        {"<dict><key>i</key><integer>12abc</integer><key>n</key><integer> -7</integer>"
         "<key>t</key><true/><key>f</key><false/><key>fl</key><float>1.5</float>"
         "<key>r</key><real>2.5</real><key>s</key><string>hi</string><key>e</key><string/>"
         "<key>big</key><integer>99999999999</integer><key>small</key><integer>-99999999999</integer>"
         "<key>x</key><integer>x</integer></dict>",
         "{big=2147483647,e=\"\",f=false,fl=1.5,i=12,n=-7,r=\"2.5\",s=\"hi\",small=-2147483648,t=true,x=0}"},
        {"<dict><key>outer</key><dict><key>inner</key><dict><key>v</key><string>deep</string></dict></dict></dict>",
         "{outer={inner={v=\"deep\"}}}"},
        // Keys and texts in GBK.
        {"<dict><key>\xe4\xb8\xad</key><string>\xe2\x82\xac</string></dict>", "{\\xd6\\xd0=\"\\x80\"}"},
        // A top-level array.
        {"<array><string>a</string><string>b</string></array>", "{1=\"a\",2=\"b\"}"},
        // Mixed arrays keep every element, in document order.
        {"<array><string>a</string><integer>1</integer><true/><false/><dict/></array>",
         "{1=\"a\",2=1,3=true,4=false,5={}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(plist(c.body), c.table);
    }
}

TEST(XmlFile, MalformedPropertyListsKeepTheStackWhole) {
    struct Case {
        const char* body;
        const char* table;
    };
    const Case cases[] = {
        {"", "{}"},                                                                         // no element child
        {"<dict><string>lost</string><key>k</key><string>v</string></dict>", "{k=\"v\"}"},  // value before any key
        {"<dict><key>a</key><key>b</key><string>v</string></dict>", "{b=\"v\"}"},           // two keys in a row
        {"<dict><key>dangling</key></dict>", "{}"},                                         // key with nothing after it
        {"<array><key>k</key><string>v</string></array>", "{1=\"v\"}"},                     // key inside an array
        {"<dict><key>d</key><dict><string>x</string></dict></dict>", "{d={}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(plist(c.body), c.table);
    }
}

TEST(XmlFile, StopsCleanlyWhenTheStackCannotGrow) {
    const std::string text = "<a><b><c>1</c></b><b/></a>";
    CXmlFile file;
    ASSERT_TRUE(
        file.readData(reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()), "UTF8"));
    Lua L(luaL_newstate());
    // Fill the stack up to a few slots short of its limit.
    int filled = 0;
    while (lua_checkstack(L.get(), 1) && filled < 100000) {
        lua_pushboolean(L.get(), 1);
        ++filled;
    }
    for (int spare = 0; spare < 12; ++spare) {
        SCOPED_TRACE(spare);
        lua_settop(L.get(), filled - spare);
        const int before = lua_gettop(L.get());
        const int pushed = file.buildTablebyElement(L.get(), file.getRootElement(), true, 0);
        EXPECT_EQ(lua_gettop(L.get()), before + pushed);
        lua_settop(L.get(), before);
        const int plistPushed = file.buildTablebyElementPlist(L.get(), file.getRootElement(), true, 0);
        EXPECT_EQ(lua_gettop(L.get()), before + plistPushed);
    }
}

TEST(XmlFile, LoadsPlainAndEncryptedFiles) {
    enableConfiguredDecryption();
    TempDir dir;
    const std::string text = "<r a=\"1\">v</r>";
    for (const std::string& path :
         {dir.write("plain.xml", text), dir.write("secret.xml", crypto_testing::encryptConfigured(text))}) {
        SCOPED_TRACE(path);
        CXmlFile file;
        EXPECT_TRUE(file.load(path.c_str()));
        ASSERT_NE(file.getRootElement(), nullptr);
        Lua L(luaL_newstate());
        ASSERT_EQ(file.buildTablebyElement(L.get(), file.getRootElement(), true, 0), 1);
        EXPECT_EQ(luaDump(L.get(), -1), "{_Attributes={a=\"1\"},_Name=\"r\",_Values={1=\"v\"}}");
    }
    CXmlFile missing;
    EXPECT_TRUE(missing.load((dir / "missing.xml").c_str()));
    EXPECT_EQ(missing.getRootElement(), nullptr);
    CXmlFile garbage;
    EXPECT_TRUE(garbage.load(dir.write("garbage.xml", "not xml at all").c_str()));
    EXPECT_EQ(garbage.getRootElement(), nullptr);
    EXPECT_FALSE(garbage.readData(nullptr, 3, "UTF8"));
}

TEST(XmlFile, CodeConvertToGbk) {
    const std::string text = "a \xc3\xa9 \xe4\xb8\xad \xe2\x82\xac \xf0\x9f\x98\x80 b";  // a é 中 € 😀 b
    char out[64];
    const int written = CXmlFile::code_convert("UTF-8", "GBK//IGNORE", text.data(), text.size(), out, sizeof out);
    EXPECT_EQ(written, 12);
    EXPECT_EQ(lumira_testing::toHex(std::string(out, 12)),
              "6120a8a620d6d020802020"
              "62");
    EXPECT_EQ(out[12], '\0');

    const std::string tight =
        "a\xc3\xa9\xe4\xb8\xad\xe2\x82\xac\xf0\x9f\x98\x80"
        "b";
    EXPECT_EQ(CXmlFile::code_convert("UTF-8", "GBK//IGNORE", tight.data(), tight.size(), out, sizeof out), 7);
    EXPECT_EQ(lumira_testing::toHex(std::string(out, 7)), "61a8a6d6d08062");

    // Too small an output keeps what fit and reports the failure.
    char small[3];
    EXPECT_EQ(CXmlFile::code_convert("UTF-8", "GBK//IGNORE", tight.data(), tight.size(), small, sizeof small), -1);
    EXPECT_EQ(lumira_testing::toHex(std::string(small, 3)), "61a8a6");

    // Without //IGNORE an unconvertible character stops the conversion.
    EXPECT_EQ(CXmlFile::code_convert("UTF-8", "GBK", tight.data(), tight.size(), out, sizeof out), -1);
    EXPECT_EQ(lumira_testing::toHex(std::string(out, 6)), "61a8a6d6d080");
    EXPECT_EQ(out[6], '\0');

    EXPECT_EQ(CXmlFile::code_convert("UTF-8", "NO-SUCH-ENCODING", "a", 1, out, sizeof out), -1);
    EXPECT_EQ(CXmlFile::code_convert("UTF-8", "GBK//IGNORE", "", 0, out, sizeof out), 0);
}
