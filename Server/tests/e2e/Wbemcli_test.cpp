// End-to-end: zar-cimserver with the test provider module, driven by
// Debian's wbemcli exactly as a user types the commands, over HTTP and over
// HTTPS with a certificate made for the test.
#include "ServerProcess.h"

#include <gtest/gtest.h>

#include <string>

using namespace zare2e;

namespace {

class Wbemcli : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string out;
        if (runCommand("which wbemcli", out, 10) != 0) {
            skipReason = "wbemcli is not installed (package sblim-wbemcli)";
            return;
        }
        dir = makeTempDir();
        std::string err;
        ASSERT_TRUE(
            makeArrayDb(dir + "/array.db",
                        {{"admin", "adminpass1", "super"}, {"viewer", "viewpass1", "browse"}}, err))
            << err;
        ASSERT_EQ(
            runCommand("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                       "-keyout " +
                           dir + "/key.pem -out " + dir + "/cert.pem",
                       out, 60),
            0)
            << out;
        server = new ServerProcess;
        ASSERT_TRUE(server->start(
            binaryDir() + "/bin/zar-cimserver",
            {"--https-port", "0", "--tls-cert", dir + "/cert.pem", "--tls-key", dir + "/key.pem",
             "--array-db", dir + "/array.db", "--socket", dir + "/cimxml.socket", "--schema-dir",
             sourceDir() + "/Server/testprovider/schema", "--provider-dir", binaryDir() + "/lib",
             "--log-file", dir + "/server.log"},
            {}, err))
            << err;
        base = "http://admin:adminpass1@127.0.0.1:" + std::to_string(server->httpPort()) +
               "/root/test";
    }

    static void TearDownTestSuite()
    {
        if (server) {
            EXPECT_EQ(server->stop(), 0) << server->output();
            delete server;
            server = nullptr;
        }
    }

    void SetUp() override
    {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        ASSERT_NE(server, nullptr);
    }

    // Runs "wbemcli <args>"; returns the exit status.
    static int wbemcli(const std::string& args, std::string& out)
    {
        return runCommand("wbemcli " + args, out, 60);
    }

    static std::string widget(const std::string& name)
    {
        return "'" + base + ":ZTest_Widget.Name=\"" + name + "\"'";
    }

    static std::string dir, base, skipReason;
    static ServerProcess* server;
};

std::string Wbemcli::dir, Wbemcli::base, Wbemcli::skipReason;
ServerProcess* Wbemcli::server;

}  // namespace

TEST_F(Wbemcli, EnumeratesClassesAndInstances)
{
    std::string out;
    ASSERT_EQ(wbemcli("ecn '" + base + ":'", out), 0) << out;
    EXPECT_NE(out.find("/root/test:ZTest_Widget\n"), std::string::npos) << out;
    EXPECT_NE(out.find("/root/test:ZTest_Service\n"), std::string::npos) << out;

    ASSERT_EQ(wbemcli("ec '" + base + ":'", out), 0) << out;
    EXPECT_NE(out.find("ZTest_Gadget Name="), std::string::npos) << out;

    ASSERT_EQ(wbemcli("gc '" + base + ":ZTest_Service'", out), 0) << out;
    EXPECT_NE(out.find("ZTest_Service"), std::string::npos) << out;

    // Polymorphic: the subclass's instance comes too.
    ASSERT_EQ(wbemcli("ein '" + base + ":ZTest_Widget'", out), 0) << out;
    EXPECT_NE(out.find(":ZTest_Widget.Name=\"w1\""), std::string::npos) << out;
    EXPECT_NE(out.find(":ZTest_SpecialWidget.Name=\"s1\""), std::string::npos) << out;

    ASSERT_EQ(wbemcli("ei '" + base + ":ZTest_Widget'", out), 0) << out;
    EXPECT_NE(out.find("Speciality=\"shiny\""), std::string::npos) << out;
    EXPECT_NE(out.find("Tags=\"red\",\"round\""), std::string::npos) << out;

    // The same with a chunked response.
    ASSERT_EQ(wbemcli("ei -cte '" + base + ":ZTest_Widget'", out), 0) << out;
    EXPECT_NE(out.find("Speciality=\"shiny\""), std::string::npos) << out;
}

TEST_F(Wbemcli, CreatesModifiesAndDeletesAnInstance)
{
    std::string out;
    ASSERT_EQ(
        wbemcli("ci " + widget("e2e") + " 'Name=\"e2e\",Count=5,Enabled=true,Tags=\"a\",\"b\"'",
                out),
        0)
        << out;
    ASSERT_EQ(wbemcli("gi " + widget("e2e"), out), 0) << out;
    EXPECT_NE(out.find("Count=5"), std::string::npos) << out;
    EXPECT_NE(out.find("Enabled=TRUE"), std::string::npos) << out;
    EXPECT_NE(out.find("Tags=\"a\",\"b\""), std::string::npos) << out;

    ASSERT_EQ(wbemcli("mi " + widget("e2e") + " 'Count=7'", out), 0) << out;
    ASSERT_EQ(wbemcli("gi " + widget("e2e"), out), 0) << out;
    EXPECT_NE(out.find("Count=7"), std::string::npos) << out;

    ASSERT_EQ(wbemcli("di " + widget("e2e"), out), 0) << out;
    EXPECT_EQ(wbemcli("gi " + widget("e2e"), out), 16) << out;
    EXPECT_NE(out.find("CIM_ERR_NOT_FOUND"), std::string::npos) << out;
}

TEST_F(Wbemcli, FollowsAssociations)
{
    std::string out;
    ASSERT_EQ(wbemcli("ai " + widget("w1"), out), 0) << out;
    EXPECT_NE(out.find(":ZTest_Gadget.Name=\"g1\" Name=\"g1\""), std::string::npos) << out;
    ASSERT_EQ(wbemcli("ain -ac ZTest_WidgetGadget " + widget("w1"), out), 0) << out;
    EXPECT_NE(out.find(":ZTest_Gadget.Name=\"g1\""), std::string::npos) << out;
    ASSERT_EQ(wbemcli("ri " + widget("w1"), out), 0) << out;
    EXPECT_NE(out.find("ZTest_WidgetGadget"), std::string::npos) << out;
    EXPECT_NE(out.find("Widget=root/test:ZTest_Widget.Name=\"w1\""), std::string::npos) << out;
    ASSERT_EQ(wbemcli("rin " + widget("w1"), out), 0) << out;
    EXPECT_NE(out.find(":ZTest_WidgetGadget.Gadget="), std::string::npos) << out;
}

TEST_F(Wbemcli, CallsMethodsWithEveryParameterKind)
{
    std::string svc = "'" + base + ":ZTest_Service.Name=\"svc\"'";
    std::string out;
    ASSERT_EQ(wbemcli("cm " + svc +
                          " 'Configure.Label=\"hello\",Tags=\"a\",\"b\",Levels=2,3,Force=true,"
                          "Target=ZTest_Widget.Name=\"w1\"'",
                      out),
              0)
        << out;
    // The provider echoes what it received, with the types it received.
    EXPECT_NE(out.find("Configure: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("Label=hello(string)"), std::string::npos) << out;
    EXPECT_NE(out.find("Tags=a|b(string[])"), std::string::npos) << out;
    EXPECT_NE(out.find("Levels=2|3(uint16[])"), std::string::npos) << out;
    EXPECT_NE(out.find("Force=TRUE(boolean)"), std::string::npos) << out;
    EXPECT_NE(out.find("ZTest_Widget.Name=\\\"w1\\\"(reference)"), std::string::npos) << out;
    EXPECT_NE(out.find("Chosen (reference)"), std::string::npos) << out;

    // A reference array comes back; cm cannot read those, cmx shows the XML.
    ASSERT_EQ(wbemcli("cmx " + svc +
                          " 'Configure.Label=\"x\",Targets=ZTest_Widget.Name=\"w1\",ZTest_Widget."
                          "Name=\"s1\"'",
                      out),
              0)
        << out;
    EXPECT_NE(out.find("Targets=2 refs(reference[])"), std::string::npos) << out;
    EXPECT_NE(out.find("<PARAMVALUE NAME=\"ChosenAll\" PARAMTYPE=\"reference\"><VALUE.REFARRAY>"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("<KEYVALUE VALUETYPE=\"string\">s1</KEYVALUE>"), std::string::npos) << out;

    // A vendor error code with a newline in its text.
    EXPECT_EQ(wbemcli("cm " + svc + " 'Fail.Reason=\"disk\"'", out), 16) << out;
    EXPECT_NE(out.find("(4097)"), std::string::npos) << out;
    EXPECT_NE(out.find("Unrecognized CIM status code \"4097\": LU=disk: bad"), std::string::npos)
        << out;

    // wbemcli does not escape '&': the server refuses the ill-formed request
    // and keeps serving.
    EXPECT_EQ(wbemcli("cm " + svc + " 'Configure.Label=\"a&b\"'", out), 16) << out;
    ASSERT_EQ(wbemcli("cm " + svc + " 'WhoAmI'", out), 0) << out;
    EXPECT_NE(out.find("User (string): admin"), std::string::npos) << out;
    EXPECT_NE(out.find("Address (string): 127.0.0.1"), std::string::npos) << out;
}

TEST_F(Wbemcli, AuthenticationAndIdentity)
{
    std::string port = std::to_string(server->httpPort());
    std::string out;
    EXPECT_EQ(wbemcli("ecn 'http://127.0.0.1:" + port + "/root/test:'", out), 16) << out;
    EXPECT_NE(out.find("Username/password required"), std::string::npos) << out;
    EXPECT_EQ(wbemcli("ecn 'http://admin:wrongpass1@127.0.0.1:" + port + "/root/test:'", out), 16)
        << out;
    EXPECT_NE(out.find("Invalid username/password"), std::string::npos) << out;
    EXPECT_EQ(wbemcli("ecn 'http://nobody:adminpass1@127.0.0.1:" + port + "/root/test:'", out), 16)
        << out;

    // A browse-only user is authenticated; the provider sees who it is.
    ASSERT_EQ(wbemcli("cm 'http://viewer:viewpass1@127.0.0.1:" + port +
                          "/root/test:ZTest_Service.Name=\"svc\"' 'WhoAmI'",
                      out),
              0)
        << out;
    EXPECT_NE(out.find("User (string): viewer"), std::string::npos) << out;
}

TEST_F(Wbemcli, Https)
{
    std::string out;
    std::string url = "'https://admin:adminpass1@127.0.0.1:" + std::to_string(server->httpsPort()) +
                      "/root/test:ZTest_Widget'";
    ASSERT_GT(server->httpsPort(), 0);
    ASSERT_EQ(wbemcli("ein -noverify " + url, out), 0) << out;
    EXPECT_NE(out.find("ZTest_Widget.Name=\"w1\""), std::string::npos) << out;
    ASSERT_EQ(wbemcli("ein -cacert " + dir + "/cert.pem " + url, out), 0) << out;
    // Plain HTTP spoken to the HTTPS port fails cleanly; the server goes on.
    EXPECT_EQ(wbemcli("ein 'http://admin:adminpass1@127.0.0.1:" +
                          std::to_string(server->httpsPort()) + "/root/test:ZTest_Widget'",
                      out),
              16);
    ASSERT_EQ(wbemcli("ein -noverify " + url, out), 0) << out;
}
