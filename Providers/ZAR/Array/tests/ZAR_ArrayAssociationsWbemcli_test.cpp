// End-to-end: zar-cimserver with both modules over a seeded array, walked
// with wbemcli's association commands from the storage system to its
// volumes, views and endpoints, and the answers compared with zarcli's.
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "SeededServerTest.h"

using namespace zare2e;

namespace {

class ArrayAssociationsWbemcliTest : public SeededServerTest {
protected:
    ArrayAssociationsWbemcliTest()
        : SeededServerTest({"viewer-pass1|users add viewer --role browse"})
    {
    }

    void SetUp() override
    {
        SeededServerTest::SetUp();
        base_ = "http://viewer:viewer-pass1@" + address() + "/root/zar:";
    }

    // The lines wbemcli prints for `args` (it must succeed).
    std::vector<std::string> wbemcli(const std::string& args)
    {
        std::string out;
        EXPECT_EQ(0, runCommand("wbemcli " + args, out, 60)) << args << "\n" << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);)
            if (!l.empty())
                lines.push_back(l);
        return lines;
    }

    // One column of a zarcli listing (header skipped), optionally only rows
    // whose column `where` equals one of `values`.
    std::set<std::string> zarcli(const std::string& listing, int column, int where = 0,
                                 const std::set<std::string>& values = {})
    {
        std::string out;
        EXPECT_EQ(0, server_.zarcli(listing, out)) << out;
        std::set<std::string> result;
        std::istringstream in(out);
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            std::istringstream cells(line);
            std::vector<std::string> c;
            for (std::string cell; cells >> cell;)
                c.push_back(cell);
            if ((int)c.size() < column || (where && (int)c.size() < where))
                continue;
            if (where && !values.count(c[where - 1]))
                continue;
            result.insert(c[column - 1]);
        }
        return result;
    }

    // The values of key `name` in wbemcli's printed paths.
    static std::set<std::string> keyValues(const std::vector<std::string>& lines,
                                           const std::string& name)
    {
        std::set<std::string> out;
        std::regex re("(?:^|[^A-Za-z])" + name + "=\"([^\"]*)\"");
        for (const std::string& l : lines) {
            std::smatch m;
            if (std::regex_search(l, m, re))
                out.insert(m[1]);
        }
        return out;
    }

    std::string systemPath()
    {
        std::vector<std::string> lines = wbemcli("ein '" + base_ + "ZAR_StorageSystem'");
        EXPECT_EQ(1u, lines.size());
        return lines.empty() ? "" : lines[0];
    }

    // A path printed by wbemcli ("host[:port]/ns:Class.keys", the host being
    // the one the path carries), as a URL of this server to pass back.
    std::string url(const std::string& printed)
    {
        size_t slash = printed.find('/');
        return "'http://viewer:viewer-pass1@127.0.0.1:" +
               std::to_string(server_.process.httpPort()) +
               (slash == std::string::npos ? printed : printed.substr(slash)) + "'";
    }

    std::string base_;
};

TEST_F(ArrayAssociationsWbemcliTest, FromTheSystemToEveryVolumeViewAndEndpoint)
{
    std::string system = systemPath();
    ASSERT_FALSE(system.empty());
    std::set<std::string> expected = zarcli("volumes", 3);  // WWN
    std::set<std::string> views = zarcli("views", 1);       // DEVICE_ID
    expected.insert(views.begin(), views.end());
    EXPECT_EQ(expected, keyValues(wbemcli("ain -ac ZAR_SystemDevice " + url(system)), "DeviceID"));

    std::set<std::string> ports = zarcli("ports", 1);  // POSITION
    std::vector<std::string> endpoints = wbemcli("ai -ac ZAR_HostedAccessPoint " + url(system));
    EXPECT_EQ(ports, keyValues(endpoints, "PortPosition"));
}

TEST_F(ArrayAssociationsWbemcliTest, FromAViewToItsVolumesAndBack)
{
    std::string system = systemPath();
    std::vector<std::string> viewPaths =
        wbemcli("ain -ac ZAR_SystemDevice -arc ZAR_SCSIController " + url(system));
    ASSERT_FALSE(viewPaths.empty());
    size_t checked = 0;
    for (const std::string& view : viewPaths) {
        std::set<std::string> id = keyValues({view}, "DeviceID");
        ASSERT_EQ(1u, id.size()) << view;
        // zarcli: the volumes exported in that view (by name; a port's default
        // view shows those of the port's port-present view), then their WWNs.
        std::string listed = *id.begin();
        const std::string suffix = ":default";
        if (listed.size() > suffix.size() &&
            listed.compare(listed.size() - suffix.size(), suffix.size(), suffix) == 0)
            listed.resize(listed.size() - suffix.size());
        std::set<std::string> names = zarcli("vluns", 1, 6, {listed});
        std::set<std::string> wwns = zarcli("volumes", 3, 2, names);
        std::vector<std::string> volumes =
            wbemcli("ain -ac ZAR_ControllerForUnit -arc ZAR_StorageVolume " + url(view));
        EXPECT_EQ(wwns, keyValues(volumes, "DeviceID")) << view;
        if (volumes.empty())
            continue;
        // The whole volumes carry the user's names; from a volume back to the view.
        std::vector<std::string> instances = wbemcli("ai -ac ZAR_ControllerForUnit " + url(view));
        EXPECT_EQ(names, keyValues(instances, "ElementName")) << view;
        EXPECT_EQ(1u,
                  keyValues(wbemcli("ain -ac ZAR_ControllerForUnit " + url(volumes[0])), "DeviceID")
                      .count(*id.begin()))
            << volumes[0];
        checked++;
    }
    EXPECT_GT(checked, 2u);
}

TEST_F(ArrayAssociationsWbemcliTest, FromAnEndpointToTheViewsItReaches)
{
    struct Protocol {
        const char *endpoint, *assoc, *listed;
    } protocols[] = {{"ZAR_SCSIProtocolFCEndpoint", "ZAR_SAPAvailableForElement", "FC"},
                     {"ZAR_iSCSIProtocolEndpoint", "ZAR_iSCSISAPAvailableForElement", "iSCSI"}};
    std::string system = systemPath();
    for (const Protocol& p : protocols) {
        std::vector<std::string> paths = wbemcli("ain -ac ZAR_HostedAccessPoint -arc " +
                                                 std::string(p.endpoint) + " " + url(system));
        ASSERT_FALSE(paths.empty()) << p.endpoint;
        for (const std::string& endpoint : paths) {
            std::set<std::string> name = keyValues({endpoint}, "Name");
            ASSERT_EQ(1u, name.size());
            // zarcli lists a port by its WWN or iSCSI name (an endpoint's target
            // name without its ",t,<tag>"): the port's position, then the views
            // of the protocol on that port or on any port.
            std::string portName = name.begin()->substr(0, name.begin()->find(",t,"));
            std::set<std::string> position = zarcli("ports", 1, 3, {portName});
            ASSERT_EQ(1u, position.size()) << endpoint;
            std::set<std::string> onPort = zarcli("views", 1, 4, {*position.begin(), "any"});
            std::set<std::string> ofProtocol = zarcli("views", 1, 5, {p.listed});
            std::set<std::string> expected;
            for (const std::string& v : onPort)
                if (ofProtocol.count(v))
                    expected.insert(v);
            EXPECT_EQ(expected,
                      keyValues(wbemcli("ain -ac " + std::string(p.assoc) + " " + url(endpoint)),
                                "DeviceID"))
                << endpoint;
        }
    }
}

}  // namespace
