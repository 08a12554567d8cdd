// Tests of the CIM-XML front end in one process: the core serves the
// project's schema, the HTTP server listens on a free loopback port, and
// raw HTTP requests (well-formed, malformed and hostile) check each answer
// and that the server keeps serving afterwards. CIMClient over HTTP is
// checked against the same server.
#include "CimOperationHandler.h"
#include "HttpServer.h"
#include "ServerCore.h"

#include <Pegasus/Client/CIMClient.h>

#include <gtest/gtest.h>

#include "WireTestUtil.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

PEGASUS_USING_PEGASUS;
using namespace zarwire;
using namespace wiretest;

namespace {

const char* kAuth = "Authorization: Basic dGVzdGVyOmdvb2RwYXNzd29yZA==\r\n";  // tester:goodpassword
const char* kWrongAuth = "Authorization: Basic dGVzdGVyOndyb25n\r\n";         // tester:wrong
const std::string kEnumerate = intrinsic("EnumerateClassNames", "");

struct Reply {
    int status = 0;
    std::string head;
    std::string body;
    bool has(const std::string& s) const { return head.find(s) != std::string::npos; }
};

class WireServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        zarserver::CoreConfig cc;
        cc.schemaDir = std::string(ZAR_SOURCE_DIR_FOR_TESTS) + "/schema";
        cc.providerDir = "/nonexistent";
        core = new zarserver::ServerCore(cc);
        CimHandlerConfig hc;
        hc.hostName = "testhost";
        hc.realm = "testhost";
        hc.xmlLimits.maxDepth = 40;
        // As the program does: the array's check takes C strings.
        hc.authenticate = [](const std::string& u, const std::string& p) {
            passwordChecks++;
            return strcmp(u.c_str(), "tester") == 0 && strcmp(p.c_str(), "goodpassword") == 0;
        };
        hc.usersGeneration = [] { return usersGeneration.load(); };
        hc.log = [](int, const std::string& line) {
            std::lock_guard<std::mutex> lock(logMu);
            logLines.push_back(line);
        };
        handler = new CimOperationHandler(core->dispatcher(), hc);
        ServerConfig sc;
        sc.httpPort = 0;
        sc.workers = 4;
        sc.limits.maxBodyBytes = 256 * 1024;
        sc.limits.requestTimeoutMs = 2000;
        server = new HttpServer(sc, *handler);
        server->start();
    }
    static void TearDownTestSuite()
    {
        server->stop();
        delete server;
        delete handler;
        core->shutdown();
        delete core;
    }

    static int connectServer() { return connectTo(server->httpPort()); }

    // Sends raw bytes, then reads one response (or until close).
    static Reply exchange(const std::string& raw, int fd = -1)
    {
        bool own = fd < 0;
        if (own)
            fd = connectServer();
        EXPECT_EQ(::send(fd, raw.data(), raw.size(), MSG_NOSIGNAL), ssize_t(raw.size()));
        std::string in;
        Reply r;
        char buf[65536];
        for (int rounds = 0; rounds < 500; rounds++) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0)
                break;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            in.append(buf, size_t(n));
            size_t he = in.find("\r\n\r\n");
            if (he == std::string::npos)
                continue;
            r.head = in.substr(0, he);
            std::string lower = r.head;
            for (char& c : lower)
                c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            size_t cl = lower.find("content-length: ");
            if (cl != std::string::npos) {
                size_t len = std::stoul(r.head.substr(cl + 16));
                if (in.size() >= he + 4 + len) {
                    r.body = in.substr(he + 4, len);
                    break;
                }
            } else if (r.head.find("chunked") != std::string::npos) {
                if (in.find("\r\n0\r\n") != std::string::npos) {
                    r.body = in.substr(he + 4);
                    break;
                }
            }
        }
        if (own)
            ::close(fd);
        if (r.head.size() > 12)
            r.status = std::stoi(r.head.substr(9, 3));
        return r;
    }

    // A valid request succeeds: the server still serves.
    static void expectStillServing()
    {
        Reply r = exchange(post(kEnumerate, kAuth));
        ASSERT_EQ(r.status, 200) << r.head;
        EXPECT_NE(r.body.find("<CLASSNAME NAME=\"CIM_ManagedElement\"/>"), std::string::npos);
    }

    // The access-log line containing text; it is written just after the
    // response went out, so wait for it (bounded).
    static std::string logLineWith(const std::string& text)
    {
        for (int i = 0; i < 500; i++) {
            {
                std::lock_guard<std::mutex> lock(logMu);
                for (const auto& l : logLines)
                    if (l.find(text) != std::string::npos)
                        return l;
            }
            usleep(10000);
        }
        return std::string();
    }

    static inline zarserver::ServerCore* core;
    static inline CimOperationHandler* handler;
    static inline HttpServer* server;
    static inline std::mutex logMu;
    static inline std::vector<std::string> logLines;
    static inline std::atomic<int> passwordChecks;
    static inline std::atomic<unsigned long long> usersGeneration;
};

}  // namespace

TEST_F(WireServer, ServesIntrinsicOperationsWithPaddedLength)
{
    Reply r = exchange(post(intrinsic("GetClass", cls("CIM_ManagedElement")), kAuth, "GetClass"));
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(r.has("\r\ncontent-length: 0000"));
    EXPECT_TRUE(r.has("CIMOperation: MethodResponse"));
    EXPECT_TRUE(r.has("Content-Type: application/xml; charset=utf-8"));
    EXPECT_NE(
        r.body.find(
            "<IMETHODRESPONSE NAME=\"GetClass\"><IRETURNVALUE><CLASS NAME=\"CIM_ManagedElement\""),
        std::string::npos);
    EXPECT_NE(logLineWith("access: user=tester address=127.0.0.1 operation=GetClass "
                          "class=CIM_ManagedElement status=OK duration_ms="),
              "");
}

TEST_F(WireServer, CimErrorsComeBackInsideTheResponse)
{
    const std::string zar = "<NAMESPACE NAME=\"root\"/><NAMESPACE NAME=\"zar\"/>";
    struct Case {
        std::string method, params, ns, object;
        const char* error;  // in the body; nullptr: no error
    } cases[] = {
        {"GetClass", cls("NoSuchClass"), zar, "root/zar",
         "<ERROR CODE=\"5\" DESCRIPTION=\"CIM_ERR_INVALID_CLASS"},
        {"EnumerateClassNames", "", "<NAMESPACE NAME=\"root\"/><NAMESPACE NAME=\"nosuchns\"/>",
         "root/nosuchns", "CODE=\"3\""},
        {"ExecQuery", "", zar, "root/zar",
         "<ERROR CODE=\"7\" DESCRIPTION=\"CIM_ERR_NOT_SUPPORTED: ExecQuery\"/>"},
        {"EnumerateClassNames", value("Bogus", "1"), zar, "root/zar", "CODE=\"4\""},
        {"EnumerateClassNames", value("DeepInheritance", "maybe"), zar, "root/zar", "CODE=\"4\""},
        {"EnumerateClassNames", value("DeepInheritance", "TrUe"), zar, "root/zar", nullptr},
    };
    for (const Case& c : cases) {
        Reply r = exchange(post(intrinsic(c.method, c.params, c.ns), kAuth, c.method, c.object));
        EXPECT_EQ(r.status, 200) << c.method << c.params;
        if (c.error) {
            EXPECT_NE(r.body.find(c.error), std::string::npos) << r.body;
        } else {
            EXPECT_EQ(r.body.find("<ERROR"), std::string::npos) << r.body;
        }
    }
}

TEST_F(WireServer, AuthenticationIsRequired)
{
    Reply none = exchange(post(kEnumerate, ""));
    EXPECT_EQ(none.status, 401);
    EXPECT_TRUE(none.has("WWW-Authenticate: Basic realm=\"testhost\""));
    EXPECT_TRUE(none.has("PGErrorDetail: User%20Unauthorized"));
    for (const char* auth :
         {kWrongAuth, "Authorization: Basic !!!\r\n", "Authorization: Digest x\r\n"})
        EXPECT_EQ(exchange(post(kEnumerate, auth)).status, 401) << auth;
    expectStillServing();
}

TEST_F(WireServer, APasswordIsCheckedOncePerUsersGeneration)
{
    usersGeneration++;
    const std::string request = post(kEnumerate, kAuth);
    int kept = connectServer();
    passwordChecks = 0;
    ASSERT_EQ(exchange(request, kept).status, 200);
    ASSERT_EQ(exchange(request, kept).status, 200);
    ASSERT_EQ(exchange(request).status, 200);  // another connection
    EXPECT_EQ(passwordChecks, 1);

    // Failures are never remembered.
    const std::string wrong = post(kEnumerate, kWrongAuth);
    EXPECT_EQ(exchange(wrong).status, 401);
    EXPECT_EQ(exchange(wrong).status, 401);
    EXPECT_EQ(passwordChecks, 3);

    // A change of the users: the next request checks again, on the kept
    // connection as on a new one.
    usersGeneration++;
    ASSERT_EQ(exchange(request, kept).status, 200);
    EXPECT_EQ(passwordChecks, 4);
    ASSERT_EQ(exchange(request).status, 200);
    EXPECT_EQ(passwordChecks, 4);
    ::close(kept);
}

TEST_F(WireServer, HeaderErrorsUseHttpStatusAndCimError)
{
    const std::string& body = kEnumerate;
    const std::string good = post(body, kAuth);
    auto with = [&](const std::string& from, const std::string& to) {
        std::string raw = good;
        return raw.replace(raw.find(from), from.size(), to);
    };
    const struct {
        std::string raw;
        int status;
        const char* expect;
    } cases[] = {
        {"GET /cimom HTTP/1.1\r\nHost: h\r\n\r\n", 501, nullptr},
        {"POST /cimom HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 400, "missing%20Host"},
        {with("CIMOperation: MethodCall\r\n", ""), 400, "missing%20CIMOperation"},
        {with("MethodCall", "MethodXall"), 400, "CIMError: unsupported-operation"},
        {with("CIMMethod: EnumerateClassNames\r\n", ""), 400,
         "Missing%20CIMMethod%20HTTP%20header."},
        {post(body, kAuth, "GetClass"), 400, "CIMError: header-mismatch"},
        {post(body, kAuth, "EnumerateClassNames", "root/other"), 400,
         "CIMObject%20value%20%22root/other%22%20does%20not%20match"},
        {post(body, std::string(kAuth) + "CIMBatch: x\r\n"), 501, "multiple-requests-unsupported"},
        {post(body, std::string(kAuth) + "CIMProtocolVersion: 2.0\r\n"), 501,
         "unsupported-protocol-version"},
        {"M-POST /cimom HTTP/1.0\r\nHost: h\r\n\r\n", 400, nullptr},
        {with("application/xml; charset=\"utf-8\"", "text/plain"), 400,
         "Content-Type%20header%20error"},
    };
    for (const auto& c : cases) {
        Reply r = exchange(c.raw);
        EXPECT_EQ(r.status, c.status) << c.raw << "\n---\n" << r.head;
        if (c.expect) {
            EXPECT_TRUE(r.has(c.expect)) << r.head;
        }
    }
    expectStillServing();
}

TEST_F(WireServer, MandatoryExtensionPostUsesPrefixedHeaders)
{
    const std::string& body = kEnumerate;
    std::string raw = "M-POST /cimom HTTP/1.1\r\nHost: h\r\n" + std::string(kAuth) +
                      "Man: http://www.dmtf.org/cim/mapping/http/v1.0; ns=73\r\n"
                      "Content-Type: application/xml\r\n73-CIMOperation: MethodCall\r\n"
                      "73-CIMMethod: EnumerateClassNames\r\n73-CIMObject: root%2Fzar\r\n"
                      "Content-Length: " +
                      std::to_string(body.size()) + "\r\n\r\n" + body;
    Reply r = exchange(raw);
    ASSERT_EQ(r.status, 200) << r.head;
    EXPECT_TRUE(r.has("Ext: "));
    EXPECT_TRUE(r.has("73-CIMOperation: MethodResponse"));
    EXPECT_TRUE(r.has("Man: http://www.dmtf.org/cim/mapping/http/v1.0; ns=73"));
}

TEST_F(WireServer, HostileBodiesAreRefusedCleanly)
{
    const std::string& good = kEnumerate;
    std::string nest;
    for (int i = 0; i < 60; i++)
        nest += "<VALUE.ARRAY>";
    for (int i = 0; i < 60; i++)
        nest += "</VALUE.ARRAY>";
    struct Case {
        std::string body;
        int status;
        const char* cimError;
    };
    const Case cases[] = {
        {good.substr(0, good.size() / 2), 400, "request-not-well-formed"},
        {intrinsic("EnumerateClassNames", value("Role", "a & b")), 400, "request-not-well-formed"},
        {intrinsic("EnumerateClassNames", value("Role", "\xff\xfe")), 400, "request-not-valid"},
        {intrinsic("EnumerateClassNames", param("X", nest)), 400, "request-not-valid"},
        {"<CIM><MESSAGE ID=\"1\"><MULTIREQ/></MESSAGE></CIM>", 501,
         "multiple-requests-unsupported"},
        {"<CIM><MESSAGE ID=\"1\"><SIMPLEREQ/></MESSAGE></CIM>", 400, "request-not-valid"},
        {"<NOTCIM/>", 400, "request-not-valid"},
        {"<!DOCTYPE CIM [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><CIM>&b;</CIM>",
         400, "request-not-valid"},
    };
    for (const Case& c : cases) {
        Reply r = exchange(post(c.body, kAuth));
        EXPECT_EQ(r.status, c.status) << c.body << "\n---\n" << r.head;
        EXPECT_TRUE(r.has(std::string("CIMError: ") + c.cimError)) << r.head;
        EXPECT_TRUE(r.has("PGErrorDetail: ")) << r.head;
    }
    expectStillServing();
}

TEST_F(WireServer, OversizedAndTruncatedRequests)
{
    // Body over the limit: refused before it is read.
    Reply big = exchange("POST /cimom HTTP/1.1\r\nHost: h\r\nContent-Length: 99999999\r\n\r\n");
    EXPECT_EQ(big.status, 413);
    // A head that never ends.
    Reply head = exchange("POST /cimom HTTP/1.1\r\nX: " + std::string(20000, 'a'));
    EXPECT_EQ(head.status, 431);
    // A body shorter than announced: the server times the request out.
    Reply cut = exchange("POST /cimom HTTP/1.1\r\nHost: h\r\n" + std::string(kAuth) +
                         "Content-Length: 100\r\n\r\n<CIM>");
    EXPECT_EQ(cut.status, 408);
    // Chunked request body over the limit.
    std::string chunk(300 * 1024, 'x');
    char size[32];
    snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    std::string chunkedHead = "POST /cimom HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n";
    Reply chunked =
        exchange(chunkedHead + kAuth + "\r\n" + std::string(size) + chunk + "\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.status, 413);
    // Without credentials the body is not read at all: refused at once, the
    // connection closed.
    Reply anonymous = exchange(chunkedHead + "\r\n" + std::string(size) + chunk.substr(0, 1000));
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_TRUE(anonymous.has("Connection: close"));
    // Garbage instead of HTTP.
    Reply junk = exchange(std::string("\x16\x03\x01\x02\x00 nonsense\r\n\r\n", 18));
    EXPECT_EQ(junk.status, 400);
    expectStillServing();
}

TEST_F(WireServer, KeepAliveAndChunkedResponses)
{
    int fd = connectServer();
    for (int i = 0; i < 3; i++) {
        Reply r = exchange(post(kEnumerate, kAuth), fd);
        ASSERT_EQ(r.status, 200) << "request " << i;
        EXPECT_FALSE(r.has("Connection: close"));
    }
    Reply chunked = exchange(post(intrinsic("EnumerateClasses", value("DeepInheritance", "TRUE")),
                                  std::string(kAuth) + "TE: trailers\r\n", "EnumerateClasses"),
                             fd);
    ASSERT_EQ(chunked.status, 200);
    EXPECT_TRUE(chunked.has("Transfer-Encoding: chunked"));
    EXPECT_FALSE(chunked.has("content-length"));
    EXPECT_NE(chunked.body.find("</IMETHODRESPONSE>"), std::string::npos);
    ::close(fd);
}

TEST_F(WireServer, CIMClientOverHttp)
{
    CIMClient client;
    client.connect("127.0.0.1", Uint32(server->httpPort()), "tester", "goodpassword");
    Array<CIMName> names = client.enumerateClassNames("root/zar", CIMName(), true);
    bool found = false;
    for (Uint32 i = 0; i < names.size(); i++)
        if (names[i] == CIMName("CIM_ManagedElement"))
            found = true;
    EXPECT_TRUE(found);
    CIMClass c = client.getClass("root/zar", "CIM_ManagedElement", false, true, true);
    EXPECT_NE(c.findProperty("ElementName"), PEG_NOT_FOUND);
    try {
        client.getClass("root/zar", "NoSuchClass");
        ADD_FAILURE() << "no exception";
    } catch (CIMException& e) {
        EXPECT_EQ(e.getCode(), CIM_ERR_INVALID_CLASS);
        CString m = e.getMessage().getCString();
        EXPECT_EQ(std::string((const char*)m).compare(0, 27, "CIM_ERR_INVALID_CLASS: NoSu"), 0)
            << (const char*)m;
    }
}

TEST_F(WireServer, ClientTextCannotForgeLogLinesOrCredentials)
{
    const std::string& body = kEnumerate;
    auto basic = [](const std::string& userAndPassword) {
        return "Authorization: Basic " + base64Encode(userAndPassword) + "\r\n";
    };
    // A line feed in a user name (no login needed) and in an authenticated
    // CIMObject header.
    EXPECT_EQ(exchange(post(body, basic("x\nforged user=root:pw"))).status, 401);
    EXPECT_EQ(exchange(post(body, kAuth, "EnumerateClassNames", "root%0Aaccess: user=root")).status,
              400);
    // NUL bytes would cut the name and the password in the array's check.
    EXPECT_EQ(exchange(post(body, basic(std::string("tester\0X:goodpassword\0zzz", 26)))).status,
              400);
    // Two Authorization headers: refused, whichever comes first.
    EXPECT_EQ(exchange(post(body, std::string(kAuth) + basic("tester:wrong"))).status, 400);
    EXPECT_EQ(exchange(post(body, basic("tester:wrong") + kAuth)).status, 400);
    EXPECT_NE(logLineWith("reason=\"more than one Authorization header\""), "");
    EXPECT_NE(logLineWith("access: user=x\\x0aforged user=root address="), "");
    std::lock_guard<std::mutex> lock(logMu);
    for (const auto& l : logLines)
        EXPECT_EQ(l.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << l;
}

TEST_F(WireServer, InvalidNamesAreCimErrors)
{
    struct Case {
        std::string ns, header;
        const char* code;
    };
    const Case cases[] = {
        {"<NAMESPACE NAME=\"..\"/>", "..", "CIM_ERR_INVALID_NAMESPACE"},
        {"<NAMESPACE NAME=\"\"/>", "x", "CIM_ERR_INVALID_NAMESPACE"},
        {"<NAMESPACE NAME=\"a b\"/>", "a%20b", "CIM_ERR_INVALID_NAMESPACE"},
    };
    for (const Case& c : cases) {
        Reply r = exchange(post(intrinsic("EnumerateClassNames", "", c.ns), kAuth,
                                "EnumerateClassNames", c.header));
        EXPECT_EQ(r.status, 200) << c.ns << "\n" << r.head;
        EXPECT_NE(r.body.find(c.code), std::string::npos) << r.body;
    }
    // A key name no property can have, in the target of a method call.
    std::string call =
        "<?xml version=\"1.0\"?><CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\"><MESSAGE ID=\"9\" "
        "PROTOCOLVERSION=\"1.0\"><SIMPLEREQ><METHODCALL NAME=\"Foo\"><LOCALINSTANCEPATH>"
        "<LOCALNAMESPACEPATH><NAMESPACE NAME=\"root\"/><NAMESPACE "
        "NAME=\"zar\"/></LOCALNAMESPACEPATH>"
        "<INSTANCENAME CLASSNAME=\"CIM_ManagedElement\"><KEYBINDING NAME=\"a "
        "b\"><KEYVALUE>1</KEYVALUE>"
        "</KEYBINDING></INSTANCENAME></LOCALINSTANCEPATH></METHODCALL></SIMPLEREQ></MESSAGE></CIM>";
    Reply r = exchange(post(call, kAuth, "Foo", "root/zar:CIM_ManagedElement.x=\"1\""));
    EXPECT_EQ(r.status, 200) << r.head;
    EXPECT_NE(r.body.find("CIM_ERR_INVALID_PARAMETER"), std::string::npos) << r.body;
    expectStillServing();
}
