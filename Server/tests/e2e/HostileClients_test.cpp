// End-to-end probes of zar-cimserver as a hostile or careless client would
// try it on loopback: connections that are idle, slow or never read their
// answers must not keep a legitimate client waiting; SIGTERM closes the
// door at once and cuts what does not drain; failed logins reach the
// array's audit log. Hostile clients come from 127.0.0.2, the legitimate
// one from 127.0.0.1.
#include "ServerProcess.h"

#include <Pegasus/Client/CIMClient.h>
#include <zarsim_test.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

PEGASUS_USING_PEGASUS;
using namespace zare2e;

namespace {

const char* kAdmin = "Authorization: Basic YWRtaW46YWRtaW5wYXNzMQ==\r\n";  // admin:adminpass1

// A connection to port from source (a loopback address); -1 when refused.
int connectFrom(const char* source, int port, int receiveBuffer = 0)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, source, &a.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    a.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// CPU time the process has used, in clock ticks.
long serverCpuTicks(pid_t pid)
{
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char buf[1024];
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');  // after the command name
    long utime = 0, stime = 0;
    if (p)
        std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime, &stime);
    return utime + stime;
}

void sendAll(int fd, const std::string& data)
{
    if (::send(fd, data.data(), data.size(), MSG_NOSIGNAL) < 0) {
        // The server may have closed a hostile connection; that is its right.
    }
}

// An authenticated, chunked enumeration of every ZBench_Item.
std::string bigEnumeration()
{
    std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\">"
        "<MESSAGE ID=\"1\" PROTOCOLVERSION=\"1.0\"><SIMPLEREQ><IMETHODCALL "
        "NAME=\"EnumerateInstances\">"
        "<LOCALNAMESPACEPATH><NAMESPACE NAME=\"root\"/><NAMESPACE "
        "NAME=\"bench\"/></LOCALNAMESPACEPATH>"
        "<IPARAMVALUE NAME=\"ClassName\"><CLASSNAME NAME=\"ZBench_Item\"/></IPARAMVALUE>"
        "</IMETHODCALL></SIMPLEREQ></MESSAGE></CIM>";
    return "POST /cimom HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/xml\r\n"
           "CIMOperation: MethodCall\r\nCIMMethod: EnumerateInstances\r\nCIMObject: root/bench\r\n"
           "TE: trailers\r\n" +
           std::string(kAdmin) + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body;
}

class HostileClients : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = makeTempDir();
        std::string err;
        // A cheap password hash: these probes measure the connection layer,
        // not the deliberately slow check, and must hold in sanitizer builds.
        zarsim_set_hash_iterations(1000);
        ASSERT_TRUE(makeArrayDb(dir + "/array.db", {{"admin", "adminpass1", "super"}}, err)) << err;
        zarsim_set_hash_iterations(0);
    }

    void startServer(const std::vector<std::string>& extra, const std::string& count)
    {
        std::vector<std::string> args = {"--array-db",     dir + "/array.db",
                                         "--socket",       "off",
                                         "--schema-dir",   sourceDir() + "/bench/server/schema",
                                         "--provider-dir", binaryDir() + "/lib",
                                         "--log-file",     dir + "/server.log"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string err;
        ASSERT_TRUE(
            server.start(binaryDir() + "/bin/zar-cimserver", args,
                         {{"ZBENCH_COUNT", count}, {"ZBENCH_STARTED_FILE", dir + "/started"}}, err))
            << err;
    }

    void TearDown() override
    {
        for (int fd : hostile)
            ::close(fd);
    }

    std::string dir;
    ServerProcess server;
    std::vector<int> hostile;
};

}  // namespace

TEST_F(HostileClients, IdleSlowAndNonReadingConnectionsDoNotStarveOthers)
{
    startServer({}, "200000");
    int port = server.httpPort();
    // 100 idle connections and 100 that trickle an endless head.
    for (int i = 0; i < 200; i++) {
        int fd = connectFrom("127.0.0.2", port);
        ASSERT_GE(fd, 0) << "connection " << i;
        if (i % 2)
            sendAll(fd, "POST /cimom HTTP/1.1\r\nHost: x\r\n");
        hostile.push_back(fd);
    }
    // 16 logged-in clients that ask for a large answer and never read it.
    for (int i = 0; i < 16; i++) {
        int fd = connectFrom("127.0.0.2", port, 4096);
        ASSERT_GE(fd, 0);
        sendAll(fd, bigEnumeration());
        hostile.push_back(fd);
    }
    std::atomic<bool> trickling{true};
    std::thread trickle([&] {
        while (trickling) {
            for (size_t i = 1; i < 200; i += 2)
                sendAll(hostile[i], "X");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    });
    // Let the answers fill every buffer on the way: wait (bounded) until the
    // server stops computing, its workers held by clients that do not read.
    struct stat st;
    for (int i = 0; i < 100 && ::stat((dir + "/started").c_str(), &st) != 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    long cpu = serverCpuTicks(server.pid());
    for (int i = 0, quiet = 0; i < 60 && quiet < 2; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        long now = serverCpuTicks(server.pid());
        quiet = now - cpu <= 5 ? quiet + 1 : 0;
        cpu = now;
    }

    auto start = std::chrono::steady_clock::now();
    Array<CIMName> names;
    std::string failure;
    try {
        CIMClient c;
        c.setTimeout(30000);
        c.connect("127.0.0.1", Uint32(port), "admin", "adminpass1");
        names = c.enumerateClassNames("root/bench", CIMName(), true);
    } catch (Exception& e) {
        failure = (const char*)e.getMessage().getCString();
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - start)
                  .count();
    trickling = false;
    trickle.join();
    EXPECT_EQ(failure, "");
    EXPECT_GT(names.size(), 0u);
    RecordProperty("legitimate_request_ms", static_cast<int>(ms));
    std::printf(
        "legitimate request answered in %lld ms beside 200 idle/slow and 16 non-reading "
        "connections\n",
        static_cast<long long>(ms));
    EXPECT_LT(ms, 1000) << "a legitimate request waited behind hostile connections";
}

TEST_F(HostileClients, SigtermClosesTheListenerAtOnceAndCutsWhatDoesNotDrain)
{
    startServer({"--drain-timeout", "1"}, "200000");
    int port = server.httpPort();
    int reader = connectFrom("127.0.0.2", port, 4096);
    ASSERT_GE(reader, 0);
    sendAll(reader, bigEnumeration());
    struct stat st;
    for (int i = 0; i < 200 && ::stat((dir + "/started").c_str(), &st) != 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(::stat((dir + "/started").c_str(), &st), 0) << "the enumeration never started";

    ASSERT_EQ(::kill(server.pid(), SIGTERM), 0);
    bool refused = false;
    for (int i = 0; i < 100 && !refused; i++) {
        int fd = connectFrom("127.0.0.1", port);
        refused = fd < 0;
        if (fd >= 0)
            ::close(fd);
        if (!refused)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(refused) << "new connections still accepted while stopping";
    EXPECT_EQ(server.stop(), 0) << server.output();

    // What the client that did not read gets: a chunked answer without its
    // last chunk, which no client can take for a complete one.
    std::string got;
    char buf[65536];
    for (;;) {
        pollfd p{reader, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            break;
        ssize_t n = ::recv(reader, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
    }
    ::close(reader);
    EXPECT_EQ(got.compare(0, 15, "HTTP/1.1 200 OK"), 0);
    EXPECT_NE(got.find("Transfer-Encoding: chunked"), std::string::npos);
    EXPECT_EQ(got.find("\r\n0\r\n"), std::string::npos) << "a cut answer looks complete";
}

TEST_F(HostileClients, UnauthenticatedUploadsAreNotRead)
{
    startServer({}, "10");
    long before = server.peakRssKb();
    // 20 clients at once, each announcing a chunked body of 20 MiB without
    // credentials, and sending as much of it as the server takes.
    std::vector<std::thread> uploads;
    std::atomic<int> refused{0};
    for (int i = 0; i < 20; i++)
        uploads.emplace_back([&] {
            int fd = connectFrom("127.0.0.2", server.httpPort());
            if (fd < 0)
                return;
            std::string head =
                "POST /cimom HTTP/1.1\r\nHost: x\r\nCIMOperation: MethodCall\r\n"
                "Transfer-Encoding: chunked\r\n\r\n";
            sendAll(fd, head);
            std::string chunk = "100000\r\n" + std::string(0x100000, 'A') + "\r\n";
            for (int k = 0; k < 20; k++)
                if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0)
                    break;
            char buf[256];
            ssize_t n = ::recv(fd, buf, sizeof buf - 1, 0);
            if (n > 12 && std::string(buf, 12) == "HTTP/1.1 401")
                refused++;
            ::close(fd);
        });
    for (auto& t : uploads)
        t.join();
    long after = server.peakRssKb();
    std::printf("peak RSS %ld KiB before, %ld KiB after 20 unauthenticated 20 MiB uploads\n",
                before, after);
    EXPECT_LT(after - before, 32 * 1024) << "the server read bodies it had no reason to read";
    // Each got its refusal, unless the server's close overtook it.
    EXPECT_GT(refused.load(), 0);
}

TEST_F(HostileClients, FailedLoginsReachTheAuditLog)
{
    startServer({}, "10");
    for (const char* user : {"admin", "mallory"}) {
        CIMClient c;
        c.connect("127.0.0.1", Uint32(server.httpPort()), user, "guessed-wrong");
        try {
            c.enumerateClassNames("root/bench", CIMName(), false);
            ADD_FAILURE() << "no refusal";
        } catch (CIMClientHTTPErrorException& e) {
            EXPECT_EQ(e.getCode(), 401u);
        }
    }
    EXPECT_EQ(server.stop(), 0);
    std::string events;
    ASSERT_EQ(runCommand(binaryDir() + "/bin/zarcli --db " + dir + "/array.db events", events), 0)
        << events;
    for (const char* user : {"admin", "mallory"}) {
        bool found = false;
        size_t pos = 0;
        while ((pos = events.find("\n", pos + 1)) != std::string::npos) {
            std::string line = events.substr(pos + 1, events.find('\n', pos + 1) - pos - 1);
            if (line.find(std::string(" ") + user + " ") != std::string::npos &&
                line.find("login") != std::string::npos &&
                line.find("error 1108") != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << user << "\n" << events;
    }
}
