// Large answers and pull operations over the wire, against a host whose
// class "Rows" has as many instances as a test asks for ("Broken" fails
// part way). Checks what a client sees: the same bytes whatever its HTTP
// framing, a failure never taken for a complete answer, and enumeration
// contexts that are pulled in pieces, guarded, limited and freed.
#include "CimOperationHandler.h"
#include "HttpServer.h"
#include "TestOperationHost.h"

#include <Pegasus/Client/CIMClient.h>

#include <gtest/gtest.h>

#include "WireTestUtil.h"

#include <atomic>
#include <set>
#include <string>

PEGASUS_USING_PEGASUS;
using namespace zarwire;
using namespace wiretest;

namespace {

const char* kTester =
    "Authorization: Basic dGVzdGVyOmdvb2RwYXNzd29yZA==\r\n";           // tester:goodpassword
const char* kOther = "Authorization: Basic b3RoZXI6b3RoZXJwYXNz\r\n";  // other:otherpass

// The other operations are the in-memory host's; these tests do not use them.
class RowsHost : public zartest::TestOperationHost {
public:
    std::atomic<unsigned> rows{4000};
    std::atomic<unsigned> delivered{0};

    void enumerateInstances(const OperationContext&, const CIMNamespaceName& ns,
                            const CIMName& className, Boolean, Boolean, Boolean, Boolean,
                            const CIMPropertyList&, InstanceResponseHandler& h) override
    {
        bool broken = className.equal("Broken");
        if (!broken && !className.equal("Rows"))
            throw CIMException(CIM_ERR_INVALID_CLASS, className.getString());
        h.processing();
        for (unsigned i = 0; i < rows; i++) {
            if (broken && i == 3000)
                throw CIMException(CIM_ERR_FAILED, "disk gone");
            h.deliver(row(ns, i));
            delivered++;
        }
        h.complete();
    }
    void enumerateInstanceNames(const OperationContext&, const CIMNamespaceName& ns, const CIMName&,
                                ObjectPathResponseHandler& h) override
    {
        for (unsigned i = 0; i < rows; i++)
            h.deliver(row(ns, i).getPath());
        h.complete();
    }

    static CIMInstance row(const CIMNamespaceName& ns, unsigned i)
    {
        CIMInstance inst("Rows");
        inst.addProperty(CIMProperty("Id", CIMValue(Uint32(i))));
        inst.addProperty(
            CIMProperty("Text", CIMValue(String(std::string(400, 'a' + i % 26).c_str()))));
        Array<CIMKeyBinding> keys;
        keys.append(CIMKeyBinding("Id", CIMValue(Uint32(i))));
        inst.setPath(CIMObjectPath("", ns, "Rows", keys));
        return inst;
    }
};

struct Reply {
    int status = 0;
    std::string head;
    std::string body;  // de-chunked
    bool lastChunk = false;
    bool reset = false;  // the connection ended with an error
    std::string trailer;
    bool has(const std::string& s) const { return head.find(s) != std::string::npos; }
};

class LargeAnswers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new RowsHost;
        CimHandlerConfig hc;
        hc.authenticate = [](const std::string& u, const std::string& p) {
            return (u == "tester" && p == "goodpassword") || (u == "other" && p == "otherpass");
        };
        hc.enumerationLimits.maxOpen = 6;
        hc.enumerationLimits.maxOpenPerUser = 3;
        hc.enumerationLimits.maxTimeout = 5;
        hc.enumerationLimits.maxObjectCount = 2500;
        hc.enumerationLimits.queueBytes = 64 * 1024;
        handler = new CimOperationHandler(*host, hc);
        ServerConfig sc;
        sc.httpPort = 0;
        sc.workers = 4;
        server = new HttpServer(sc, *handler);
        server->start();
    }
    static void TearDownTestSuite()
    {
        server->stop();
        handler->shutdown();
        delete server;
        delete handler;
        delete host;
    }
    void SetUp() override
    {
        host->rows = 4000;
        host->delivered = 0;
    }

    // Sends one request and reads its answer to the end of the connection
    // (every request here says Connection: close or is HTTP/1.0).
    static Reply exchange(const std::string& raw)
    {
        int fd = connectTo(server->httpPort());
        EXPECT_EQ(::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL), ssize_t(raw.size()));
        Reply r;
        std::string in = readAll(fd, &r.reset);
        ::close(fd);
        size_t he = in.find("\r\n\r\n");
        if (he == std::string::npos)
            return r;
        r.head = in.substr(0, he);
        r.status = std::stoi(r.head.substr(9, 3));
        if (!r.has("Transfer-Encoding: chunked")) {
            r.body = in.substr(he + 4);
            return r;
        }
        size_t end = dechunk(in, he + 4, r.body);
        r.lastChunk = end != std::string::npos;
        if (r.lastChunk)
            r.trailer = in.substr(end);
        return r;
    }

    static std::string post(
        const std::string& version, const std::string& method, const std::string& params,
        const std::string& headers,
        const std::string& ns = "<NAMESPACE NAME=\"root\"/><NAMESPACE NAME=\"t\"/>")
    {
        std::string object = ns.find("\"u\"") != std::string::npos ? "root/u" : "root/t";
        return wiretest::post(intrinsic(method, params, ns), "Connection: close\r\n" + headers,
                              method, object, version);
    }

    static size_t count(const std::string& s, const std::string& what)
    {
        size_t n = 0;
        for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
            n++;
        return n;
    }

    // The value of an output PARAMVALUE of a pull answer.
    static std::string out(const Reply& r, const std::string& name)
    {
        std::string open = "<PARAMVALUE NAME=\"" + name + "\"><VALUE>";
        size_t p = r.body.find(open);
        if (p == std::string::npos)
            return "<absent>";
        p += open.size();
        return r.body.substr(p, r.body.find("</VALUE>", p) - p);
    }
    static std::string errorCode(const Reply& r)
    {
        size_t p = r.body.find("<ERROR CODE=\"");
        if (p == std::string::npos)
            return "";
        p += 13;
        return r.body.substr(p, r.body.find('"', p) - p);
    }

    static std::string openRows(const std::string& extra, const std::string& auth = kTester,
                                const std::string& op = "OpenEnumerateInstances")
    {
        return post("HTTP/1.1", op, cls("Rows") + extra, auth);
    }
    static std::string pullReq(const std::string& op, const std::string& ctx, unsigned max,
                               const std::string& auth = kTester)
    {
        return post("HTTP/1.1", op,
                    value("EnumerationContext", ctx) + value("MaxObjectCount", std::to_string(max)),
                    auth);
    }

    static inline RowsHost* host;
    static inline CimOperationHandler* handler;
    static inline HttpServer* server;
};

}  // namespace

TEST_F(LargeAnswers, EveryClientGetsTheSameBytes)
{
    const std::string params = cls("Rows");
    Reply trailers = exchange(
        post("HTTP/1.1", "EnumerateInstances", params, std::string(kTester) + "TE: trailers\r\n"));
    ASSERT_EQ(trailers.status, 200);
    ASSERT_TRUE(trailers.lastChunk);
    ASSERT_GT(trailers.body.size(), 2u * 1024 * 1024);
    EXPECT_EQ(count(trailers.body, "<VALUE.NAMEDINSTANCE>"), 4000u);

    // HTTP/1.1 without TE: chunked once large, no trailer announced.
    Reply plain = exchange(post("HTTP/1.1", "EnumerateInstances", params, kTester));
    ASSERT_EQ(plain.status, 200);
    EXPECT_TRUE(plain.has("Transfer-Encoding: chunked"));
    EXPECT_FALSE(plain.has("Trailer:"));
    EXPECT_TRUE(plain.lastChunk);
    EXPECT_TRUE(plain.body == trailers.body);

    // HTTP/1.0: no length, the end of the connection ends the answer.
    Reply old = exchange(post("HTTP/1.0", "EnumerateInstances", params, kTester));
    ASSERT_EQ(old.status, 200);
    EXPECT_FALSE(old.has("Transfer-Encoding"));
    EXPECT_FALSE(old.has("content-length"));
    EXPECT_FALSE(old.reset);
    EXPECT_TRUE(old.body == trailers.body);

    // A small answer still comes whole with its padded length.
    host->rows = 3;
    Reply small = exchange(post("HTTP/1.0", "EnumerateInstances", params, kTester));
    EXPECT_TRUE(small.has("content-length: 00000"));
    EXPECT_EQ(count(small.body, "<VALUE.NAMEDINSTANCE>"), 3u);
}

TEST_F(LargeAnswers, AFailureAfterTheFirstBytesIsNeverAWholeAnswer)
{
    const std::string params = cls("Broken");
    Reply trailers = exchange(
        post("HTTP/1.1", "EnumerateInstances", params, std::string(kTester) + "TE: trailers\r\n"));
    ASSERT_EQ(trailers.status, 200);
    EXPECT_TRUE(trailers.lastChunk);
    EXPECT_NE(trailers.trailer.find("CIMStatusCode: 1"), std::string::npos) << trailers.trailer;
    EXPECT_NE(trailers.trailer.find("disk%20gone"), std::string::npos) << trailers.trailer;

    for (const char* version : {"HTTP/1.1", "HTTP/1.0"}) {
        Reply r = exchange(post(version, "EnumerateInstances", params, kTester));
        ASSERT_EQ(r.status, 200) << version;
        EXPECT_FALSE(r.lastChunk) << version;
        EXPECT_TRUE(r.reset) << version;
        EXPECT_EQ(r.body.find("</CIM>"), std::string::npos) << version;
    }
}

TEST_F(LargeAnswers, PullInPiecesUntilTheEnd)
{
    Reply o = exchange(openRows(value("MaxObjectCount", "0")));
    ASSERT_EQ(o.status, 200);
    EXPECT_EQ(errorCode(o), "") << o.body;
    EXPECT_EQ(out(o, "EndOfSequence"), "FALSE");
    std::string ctx = out(o, "EnumerationContext");
    ASSERT_EQ(ctx.size(), 32u);
    // The provider is held back by the queue, not run to the end.
    usleep(200000);
    EXPECT_LT(host->delivered.load(), 1000u);

    std::set<std::string> ids;
    std::string end;
    for (int i = 0; i < 3 && end != "TRUE"; i++) {
        Reply p = exchange(pullReq("PullInstancesWithPath", ctx, 1500));
        ASSERT_EQ(errorCode(p), "") << p.body;
        EXPECT_EQ(count(p.body, "<VALUE.INSTANCEWITHPATH><INSTANCEPATH><NAMESPACEPATH>"),
                  i < 2 ? 1500u : 1000u);
        for (size_t at = p.body.find("<KEYVALUE"); at != std::string::npos;
             at = p.body.find("<KEYVALUE", at + 1))
            ids.insert(p.body.substr(at, p.body.find("</KEYVALUE>", at) - at));
        end = out(p, "EndOfSequence");
        EXPECT_EQ(out(p, "EnumerationContext"), end == "TRUE" ? "" : ctx);
    }
    EXPECT_EQ(end, "TRUE");
    EXPECT_EQ(ids.size(), 4000u);
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancesWithPath", ctx, 10))), "21");
    EXPECT_EQ(handler->enumerations().openCount(), 0u);

    // Paths, first piece with the open, then closed early.
    Reply paths =
        exchange(openRows(value("MaxObjectCount", "10"), kTester, "OpenEnumerateInstancePaths"));
    EXPECT_EQ(count(paths.body, "<INSTANCEPATH><NAMESPACEPATH><HOST>"), 10u)
        << paths.body.substr(0, 600);
    std::string pctx = out(paths, "EnumerationContext");
    Reply closed =
        exchange(post("HTTP/1.1", "CloseEnumeration", value("EnumerationContext", pctx), kTester));
    EXPECT_EQ(errorCode(closed), "");
    EXPECT_NE(closed.body.find("<IMETHODRESPONSE NAME=\"CloseEnumeration\">"), std::string::npos);
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancePaths", pctx, 10))), "21");

    // An error of the provider ends the enumeration after what it delivered.
    Reply b = exchange(post("HTTP/1.1", "OpenEnumerateInstances",
                            cls("Broken") + value("MaxObjectCount", "2500"), kTester));
    EXPECT_EQ(count(b.body, "<VALUE.INSTANCEWITHPATH>"), 2500u);
    std::string bctx = out(b, "EnumerationContext");
    Reply rest = exchange(pullReq("PullInstancesWithPath", bctx, 2500));
    EXPECT_EQ(count(rest.body, "<VALUE.INSTANCEWITHPATH>"), 500u);
    EXPECT_EQ(out(rest, "EndOfSequence"), "FALSE");
    Reply failed = exchange(pullReq("PullInstancesWithPath", bctx, 2500));
    EXPECT_EQ(errorCode(failed), "1");
    EXPECT_NE(failed.body.find("disk gone"), std::string::npos);
    EXPECT_EQ(handler->enumerations().openCount(), 0u);
}

TEST_F(LargeAnswers, EnumerationContextsAreGuardedAndLimited)
{
    // Refused opens.
    EXPECT_EQ(errorCode(exchange(openRows(value("FilterQueryLanguage", "DMTF:FQL") +
                                          value("FilterQuery", "Id=1")))),
              "25");
    EXPECT_EQ(errorCode(exchange(openRows(value("ContinueOnError", "TRUE")))), "26");
    EXPECT_EQ(errorCode(exchange(openRows(value("OperationTimeout", "0")))), "22");
    EXPECT_EQ(errorCode(exchange(openRows(value("OperationTimeout", "6")))), "22");
    EXPECT_EQ(errorCode(exchange(openRows(value("MaxObjectCount", "2501")))), "4");
    Reply unknown = exchange(post("HTTP/1.1", "OpenEnumerateInstances", cls("Nope"), kTester));
    EXPECT_EQ(errorCode(unknown), "5");
    EXPECT_EQ(handler->enumerations().openCount(), 0u);

    // Only its user, in its namespace, with the matching pull.
    std::string ctx = out(exchange(openRows("")), "EnumerationContext");
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancesWithPath", ctx, 1, kOther))), "21");
    EXPECT_EQ(
        errorCode(exchange(post("HTTP/1.1", "PullInstancesWithPath",
                                value("EnumerationContext", ctx) + value("MaxObjectCount", "1"),
                                kTester, "<NAMESPACE NAME=\"root\"/><NAMESPACE NAME=\"u\"/>"))),
        "21");
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancesWithPath", ctx, 1))), "");
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancePaths", ctx, 1))), "1");
    EXPECT_EQ(errorCode(exchange(pullReq("PullInstancesWithPath", ctx, 1))), "21");
    EXPECT_EQ(errorCode(exchange(
                  post("HTTP/1.1", "EnumerationCount", value("EnumerationContext", ctx), kTester))),
              "21");

    // Per user, then server-wide.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(errorCode(exchange(openRows(value("OperationTimeout", "1")))), "") << i;
    EXPECT_EQ(errorCode(exchange(openRows(""))), "27");
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(errorCode(exchange(openRows(value("OperationTimeout", "1"), kOther))), "") << i;
    EXPECT_EQ(handler->enumerations().openCount(), 6u);
    EXPECT_EQ(errorCode(exchange(openRows("", kOther))), "27");

    // Abandoned enumerations are freed after their timeout, their
    // providers released.
    for (int i = 0; i < 50 && handler->enumerations().openCount() > 0; i++)
        usleep(100000);
    EXPECT_EQ(handler->enumerations().openCount(), 0u);
    EXPECT_EQ(errorCode(exchange(openRows(""))), "");
}

TEST_F(LargeAnswers, CIMClientPullsInPieces)
{
    const size_t openBefore = handler->enumerations().openCount();
    CIMClient client;
    client.connect("127.0.0.1", Uint32(server->httpPort()), "tester", "goodpassword");
    CIMEnumerationContext ctx;
    Boolean end = false;
    Array<CIMInstance> got =
        client.openEnumerateInstances(ctx, end, "root/t", "Rows", true, false, CIMPropertyList(),
                                      String(), String(), Uint32Arg(5), false, 100);
    EXPECT_EQ(got.size(), 100u);
    std::set<Uint32> ids;
    for (;;) {
        for (Uint32 i = 0; i < got.size(); i++) {
            Uint32 id = 0;
            got[i].getProperty(got[i].findProperty("Id")).getValue().get(id);
            ids.insert(id);
            EXPECT_EQ(got[i].getPath().getNameSpace(), CIMNamespaceName("root/t"));
        }
        if (end)
            break;
        got = client.pullInstancesWithPath(ctx, end, 1500);
    }
    EXPECT_EQ(ids.size(), 4000u);
    EXPECT_THROW(client.pullInstancesWithPath(ctx, end, 1), InvalidEnumerationContextException);

    Array<CIMObjectPath> paths = client.openEnumerateInstancePaths(
        ctx, end, "root/t", "Rows", String(), String(), Uint32Arg(), false, 3);
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[0].getHost(), "localhost");
    EXPECT_FALSE(end);
    client.closeEnumeration(ctx);
    EXPECT_EQ(handler->enumerations().openCount(), openBefore);
}
