// End-to-end: an answer larger than the server keeps whole (more than
// 1 MiB of views: the demo array plus 400), fetched by wbemcli with and
// without chunked responses and by curl over HTTP/1.0; every client gets
// every view, and the same text. The pull operations over the product's own
// classes give what the classic operations give.
#include "ServerProcess.h"
#include "ViewSeed.h"

#include <zarsim_test.h>

#include <Pegasus/Client/CIMClient.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zare2e;

namespace {

class LargeAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = makeTempDir();
        std::string db = dir + "/array.db";
        ASSERT_EQ(zarsim_open(db.c_str()), 0);
        zarsim_set_log_level(1);
        ASSERT_EQ(zarsim_seed_demo(), 0);
        ASSERT_EQ(zarsim_add_user("viewer", "viewpass1", "browse"), 0);
        views = addViews(100) + 7;
        zarsim_close();
        std::string err;
        server = new ServerProcess;
        ASSERT_TRUE(server->start(
            binaryDir() + "/bin/zar-cimserver",
            {"--array-db", db, "--socket", "off", "--schema-dir", sourceDir() + "/schema",
             "--provider-dir", binaryDir() + "/lib", "--log-file", dir + "/server.log"},
            {}, err))
            << err;
        base =
            "http://viewer:viewpass1@127.0.0.1:" + std::to_string(server->httpPort()) + "/root/zar";
    }

    static void TearDownTestSuite()
    {
        if (server) {
            EXPECT_EQ(server->stop(), 0) << server->output();
            delete server;
            server = nullptr;
        }
    }

    static size_t count(const std::string& s, const std::string& what)
    {
        size_t n = 0;
        for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            n++;
        return n;
    }

    static std::string dir, base;
    static int views;
    static ServerProcess* server;
};

std::string LargeAnswers::dir, LargeAnswers::base;
int LargeAnswers::views;
ServerProcess* LargeAnswers::server;

}  // namespace

TEST_F(LargeAnswers, EveryClientGetsEveryView)
{
    std::string plain, chunked, names;
    ASSERT_EQ(runCommand("wbemcli ei '" + base + ":ZAR_SCSIController'", plain, 120), 0)
        << plain.substr(0, 2000);
    EXPECT_EQ(count(plain, ":ZAR_SCSIController."), size_t(views));
    ASSERT_EQ(runCommand("wbemcli ei -cte '" + base + ":ZAR_SCSIController'", chunked, 120), 0)
        << chunked.substr(0, 2000);
    EXPECT_TRUE(plain == chunked);
    ASSERT_EQ(runCommand("wbemcli ein '" + base + ":ZAR_SCSIController'", names, 120), 0);
    EXPECT_EQ(count(names, ":ZAR_SCSIController."), size_t(views));

    // curl over HTTP/1.1 (chunked once large) and HTTP/1.0 (the answer ends
    // with the connection): complete XML, every view.
    std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\">"
        "<MESSAGE ID=\"1\" PROTOCOLVERSION=\"1.0\"><SIMPLEREQ><IMETHODCALL "
        "NAME=\"EnumerateInstances\">"
        "<LOCALNAMESPACEPATH><NAMESPACE NAME=\"root\"/><NAMESPACE "
        "NAME=\"zar\"/></LOCALNAMESPACEPATH>"
        "<IPARAMVALUE NAME=\"ClassName\"><CLASSNAME NAME=\"ZAR_SCSIController\"/></IPARAMVALUE>"
        "</IMETHODCALL></SIMPLEREQ></MESSAGE></CIM>";
    for (const char* version : {"--http1.1", "--http1.0"}) {
        std::string out;
        ASSERT_EQ(
            runCommand(std::string("curl -sS ") + version + " -D " + dir + "/head -o " + dir +
                           "/body -u viewer:viewpass1 -H 'CIMOperation: MethodCall' "
                           "-H 'CIMMethod: EnumerateInstances' -H 'CIMObject: root/zar' "
                           "-H 'Content-Type: application/xml; charset=utf-8' --data-binary '" +
                           body + "' http://127.0.0.1:" + std::to_string(server->httpPort()) +
                           "/cimom && xmllint --noout " + dir + "/body && cat " + dir +
                           "/head && grep -c '<VALUE.NAMEDINSTANCE>' " + dir + "/body",
                       out, 120),
            0)
            << version << ": " << out.substr(0, 2000);
        EXPECT_EQ(out.find("Transfer-Encoding: chunked") != std::string::npos,
                  std::string(version) == "--http1.1")
            << version << ": " << out;
        EXPECT_NE(out.find("\n" + std::to_string(views) + "\n"), std::string::npos) << out;
    }
}

// The pull operations give what the classic ones give, over the product's
// own classes and associations.
TEST_F(LargeAnswers, PullOperationsAnswerAsTheClassicOnes)
{
    using namespace Pegasus;
    CIMClient c;
    c.connect("127.0.0.1", Uint32(server->httpPort()), "viewer", "viewpass1");
    const CIMNamespaceName ns("root/zar");
    CIMEnumerationContext ctx;
    Boolean end = false;
    Array<CIMObjectPath> views = c.openEnumerateInstancePaths(
        ctx, end, ns, "ZAR_SCSIController", String(), String(), Uint32Arg(), false, 100);
    while (!end) {
        Array<CIMObjectPath> more = c.pullInstancePaths(ctx, end, 100);
        views.appendArray(more);
    }
    ASSERT_EQ(views.size(), Uint32(this->views));
    const CIMObjectPath view = views[views.size() / 2];

    auto text = [](Array<CIMObjectPath> paths) {
        std::vector<std::string> out;
        for (Uint32 i = 0; i < paths.size(); i++) {
            paths[i].setHost(String());
            paths[i].setNameSpace(CIMNamespaceName());
            CString s = paths[i].toString().getCString();
            out.push_back((const char*)s);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    Array<CIMObjectPath> pulled =
        c.openAssociatorInstancePaths(ctx, end, ns, view, CIMName(), CIMName(), String(), String(),
                                      String(), String(), Uint32Arg(), false, 50);
    EXPECT_TRUE(end);
    EXPECT_EQ(text(pulled), text(c.associatorNames(ns, view)));
    EXPECT_GE(pulled.size(), 2u);

    Array<CIMInstance> refs =
        c.openReferenceInstances(ctx, end, ns, view, CIMName(), String(), false, CIMPropertyList(),
                                 String(), String(), Uint32Arg(), false, 50);
    EXPECT_TRUE(end);
    Array<CIMObjectPath> refPaths;
    for (Uint32 i = 0; i < refs.size(); i++)
        refPaths.append(refs[i].getPath());
    EXPECT_EQ(text(refPaths), text(c.referenceNames(ns, view)));

    Array<CIMObjectPath> refNames = c.openReferenceInstancePaths(
        ctx, end, ns, view, CIMName(), String(), String(), String(), Uint32Arg(), false, 50);
    EXPECT_EQ(text(refNames), text(refPaths));
    Array<CIMInstance> assoc = c.openAssociatorInstances(
        ctx, end, ns, view, CIMName(), CIMName(), String(), String(), false, CIMPropertyList(),
        String(), String(), Uint32Arg(), false, 50);
    Array<CIMObjectPath> assocPaths;
    for (Uint32 i = 0; i < assoc.size(); i++)
        assocPaths.append(assoc[i].getPath());
    EXPECT_EQ(text(assocPaths), text(pulled));
}
