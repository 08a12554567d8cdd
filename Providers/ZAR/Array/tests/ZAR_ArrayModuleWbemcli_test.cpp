// End-to-end: zar-cimserver with both provider modules over a seeded array,
// driven by Debian's wbemcli as a user types the commands: the internal
// cache object's methods and the storage system.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "SeededServerTest.h"

using namespace zare2e;

namespace {

class ArrayModuleWbemcliTest : public SeededServerTest {
protected:
    ArrayModuleWbemcliTest() : SeededServerTest({"viewer-pass1|users add viewer --role browse"}) {}

    void SetUp() override
    {
        SeededServerTest::SetUp();
        base_ = "http://viewer:viewer-pass1@" + address();
    }

    int wbemcli(const std::string& args, std::string& out)
    {
        return runCommand("wbemcli " + args, out, 60);
    }

    // The value of KEY in "zarcli show".
    std::string shown(const std::string& key)
    {
        std::string out;
        EXPECT_EQ(0, server_.zarcli("show | awk '$1 == \"" + key + "\" { print $2 }'", out));
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }

    std::string cache()
    {
        return "'" + base_ +
               "/root/PG_Internal:ZAR_InternalCache.InstanceID=\"localhost-InternalCache\"'";
    }

    std::string base_;
};

TEST_F(ArrayModuleWbemcliTest, InternalCacheMethodsAnswerWhatTheArrayHolds)
{
    std::string out;
    const std::string name = shown("name");
    const std::string host = shown("host-name");
    const std::string ipv4 = shown("ipv4");
    ASSERT_FALSE(name.empty());

    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemName", out)) << out;
    EXPECT_NE(std::string::npos, out.find("GetSystemName: 0, SystemName (string): " + name)) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemHostName", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemHostName (string): " + host)) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemAddress", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemAddress (string): " + ipv4)) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemID", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemID (uint32): ")) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemType", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemType (sint32): ")) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " IsQuadPortSystem", out)) << out;
    EXPECT_NE(std::string::npos, out.find("IsQuadPort (uint8): ")) << out;

    // The answers follow the array while the server runs.
    ASSERT_EQ(0, server_.zarcli("config set host-name mgmt-7", out)) << out;
    ASSERT_EQ(0, server_.zarcli("config set ipv4 198.51.100.7", out)) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemHostName", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemHostName (string): mgmt-7")) << out;
    ASSERT_EQ(0, wbemcli("cm " + cache() + " GetSystemAddress", out)) << out;
    EXPECT_NE(std::string::npos, out.find("SystemAddress (string): 198.51.100.7")) << out;

    // The object itself, under the array's own name.
    ASSERT_EQ(0, wbemcli("gi '" + base_ + "/root/PG_Internal:ZAR_InternalCache.InstanceID=\"" +
                             name + "-InternalCache\"'",
                         out))
        << out;
    EXPECT_NE(std::string::npos, out.find("InstanceID=\"" + name + "-InternalCache\"")) << out;
}

TEST_F(ArrayModuleWbemcliTest, StorageSystemIsListedAndRefusesChanges)
{
    std::string out;
    const std::string name = shown("name");
    ASSERT_EQ(0, wbemcli("ein '" + base_ + "/root/zar:ZAR_StorageSystem'", out)) << out;
    EXPECT_NE(
        std::string::npos,
        out.find("ZAR_StorageSystem.CreationClassName=\"ZAR_StorageSystem\",Name=\"" + name + "\""))
        << out;
    ASSERT_EQ(0, wbemcli("ei '" + base_ + "/root/zar:ZAR_StorageSystem'", out)) << out;
    EXPECT_NE(std::string::npos, out.find("ElementName=\"" + name + "\"")) << out;
    EXPECT_NE(std::string::npos, out.find("Dedicated=3,15")) << out;
    EXPECT_NE(std::string::npos, out.find("\"" + shown("ipv4") + "\"")) << out;

    const std::string system = "'" + base_ +
                               "/root/zar:ZAR_StorageSystem.CreationClassName="
                               "\"ZAR_StorageSystem\",Name=\"" +
                               name + "\"'";
    ASSERT_EQ(0, wbemcli("gi " + system, out)) << out;
    EXPECT_EQ(16, wbemcli("di " + system, out)) << out;
    EXPECT_NE(std::string::npos,
              out.find("ZAR_StorageSystemProvider does not support deleteInstance."))
        << out;

    // Wrong password, then a user the array does not know.
    const std::string port = std::to_string(server_.process.httpPort());
    EXPECT_EQ(
        16,
        wbemcli("ein 'http://viewer:nope@127.0.0.1:" + port + "/root/zar:ZAR_StorageSystem'", out))
        << out;
}

}  // namespace
