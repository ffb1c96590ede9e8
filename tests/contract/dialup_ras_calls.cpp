// The dial-up calls check their records as the device does and answer what
// the scripted provider holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dialup/script.h"
#include "platform/ras.h"
#include "tests/support/active_connections.h"
#include "tests/support/program_harness.h"

namespace {

namespace script = host::dialup_script;

// Sets up connections, entries and failures through the script and reads them back through the RAS
// functions, so that the two sides can be compared. The calls share one protocol: the caller
// writes the record's size into dwSize, for a list into its first record, and passes the buffer's
// size in bytes. A list call answers the count, and the bytes needed when the buffer is too small.
// The fixture switches to the scripted provider after its device is constructed and before a test
// body runs.
class DialupCalls : public testing::Test {
 protected:
  DialupCalls() { script::UseScriptedDialup(); }
  harness::ScriptedDevice device_;
};

// Needs at least one entry, since the first record is written to. The size goes only there, and
// the other records stay zeroed.
std::vector<RASCONN> ConnectionList(int entries) {
  std::vector<RASCONN> list(static_cast<std::size_t>(entries));
  list[0].dwSize = sizeof(RASCONN);
  return list;
}

TEST_F(DialupCalls, EnumerationListsEveryActiveConnectionInOrder) {
  const HRASCONN first = script::Connect(u"GPRS");
  const HRASCONN second = script::Connect(u"Office", RASCS_OpenPort);
  std::vector<RASCONN> list = ConnectionList(20);
  DWORD byteSize = 20 * sizeof(RASCONN);
  // Not a count the test could expect, so that a call that leaves it unwritten is noticed.
  DWORD count = 99;
  ASSERT_EQ(RasEnumConnections(list.data(), &byteSize, &count), ERROR_SUCCESS);
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(list[0].hrasconn, first);
  EXPECT_EQ(std::u16string(list[0].szEntryName), u"GPRS");
  EXPECT_EQ(list[1].hrasconn, second);
  EXPECT_EQ(std::u16string(list[1].szEntryName), u"Office");
  EXPECT_NE(first, second);
}

// The size answered is what the connections active at that call need: a
// list of it holds them all, unless more came up in between.
TEST_F(DialupCalls, MoreConnectionsThanTheListHoldsAskForTheSizeNeeded) {
  const HRASCONN first = script::Connect(u"first");
  // With the one above that makes 999, against a list of 20.
  harness::ConnectOthers(998);
  std::vector<RASCONN> list = ConnectionList(20);
  DWORD byteSize = 20 * sizeof(RASCONN);
  DWORD count = 0;
  EXPECT_EQ(RasEnumConnections(list.data(), &byteSize, &count), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 999u);
  ASSERT_EQ(byteSize, 999 * sizeof(RASCONN));

  // Comes up between the size query and the next call, so a list made for 999 is one short. A
  // caller has to be ready to ask more than once.
  const HRASCONN last = script::Connect(u"last");
  list = ConnectionList(999);
  // byteSize still holds the 999 records' size that the failed call answered, which is just what
  // the new list has.
  EXPECT_EQ(RasEnumConnections(list.data(), &byteSize, &count), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(count, 1000u);
  ASSERT_EQ(byteSize, 1000 * sizeof(RASCONN));

  list = ConnectionList(1000);
  ASSERT_EQ(RasEnumConnections(list.data(), &byteSize, &count), ERROR_SUCCESS);
  ASSERT_EQ(count, 1000u);
  EXPECT_EQ(byteSize, 1000 * sizeof(RASCONN));
  EXPECT_EQ(list[0].hrasconn, first);
  EXPECT_EQ(std::u16string(list[1].szEntryName), u"link1");
  // The first connection takes index 0, so link1 to link998 sit at the index of their number and
  // the last one lands at 999.
  EXPECT_EQ(std::u16string(list[998].szEntryName), u"link998");
  EXPECT_EQ(list[999].hrasconn, last);
  EXPECT_EQ(std::u16string(list[999].szEntryName), u"last");
}

// Gives calls of different shapes one signature, so that a single loop can test them. The two list
// calls ignore the handle.
struct SizeCase {
  const char* call;
  DWORD (*invoke)(HRASCONN connection, DWORD size);
};

const SizeCase kSizeCases[] = {
    {"RasEnumConnections",
     [](HRASCONN, DWORD size) {
       RASCONN list[20] = {};
       list[0].dwSize = size;
       // The buffer's size is right, so only the size in the record can be what the call objects
       // to.
       DWORD byteSize = sizeof(list);
       DWORD count = 0;
       return RasEnumConnections(list, &byteSize, &count);
     }},
    {"RasGetConnectStatus",
     [](HRASCONN connection, DWORD size) {
       RASCONNSTATUS status{};
       status.dwSize = size;
       return RasGetConnectStatus(connection, &status);
     }},
    {"RasGetLinkStatistics",
     [](HRASCONN connection, DWORD size) {
       RAS_STATS statistics{};
       statistics.dwSize = size;
       return RasGetLinkStatistics(connection, 0, &statistics);
     }},
    {"RasEnumEntries",
     [](HRASCONN, DWORD size) {
       RASENTRYNAME entries[4] = {};
       entries[0].dwSize = size;
       DWORD byteSize = sizeof(entries);
       DWORD count = 0;
       return RasEnumEntries(nullptr, nullptr, entries, &byteSize, &count);
     }},
};

TEST_F(DialupCalls, WrongSizeFieldsFailWithInvalidSize) {
  const HRASCONN connection = script::Connect(u"GPRS");
  for (const SizeCase& each : kSizeCases) {
    // Six sizes for four calls make 24 refusals. The handle is a live one, so it cannot be the
    // cause.
    for (DWORD size : {0u, 4u, 51u, 53u, 300u, 1040u}) {
      EXPECT_EQ(each.invoke(connection, size), ERROR_INVALID_SIZE)
          << each.call << " with size " << size;
    }
  }
}

TEST_F(DialupCalls, StatusAndStatisticsOfTheConnection) {
  // The last two arguments are the bytes sent and received. 70000 does not fit in 16 bits, where
  // it would come back as 4464.
  const HRASCONN connection = script::Connect(u"GPRS", RASCS_OpenPort, 1500, 70000);
  RASCONNSTATUS status{};
  status.dwSize = sizeof(status);
  ASSERT_EQ(RasGetConnectStatus(connection, &status), ERROR_SUCCESS);
  EXPECT_EQ(status.rasconnstate, RASCS_OpenPort);
  script::SetState(connection, RASCS_Connected);
  ASSERT_EQ(RasGetConnectStatus(connection, &status), ERROR_SUCCESS);
  EXPECT_EQ(status.rasconnstate, RASCS_Connected);

  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);
  ASSERT_EQ(RasGetLinkStatistics(connection, 0, &statistics), ERROR_SUCCESS);
  EXPECT_EQ(statistics.dwBytesXmited, 1500u);
  EXPECT_EQ(statistics.dwBytesRcved, 70000u);
}

TEST_F(DialupCalls, AnUnknownOrDroppedHandleFails) {
  const HRASCONN dropped = script::Connect(u"GPRS");
  script::Drop(dropped);
  // A handle that was valid once, the null handle and one that was never given out: the three
  // calls must treat them alike.
  for (HRASCONN connection : {dropped, HRASCONN{}, static_cast<HRASCONN>(0xDEAD)}) {
    RASCONNSTATUS status{};
    status.dwSize = sizeof(status);
    RAS_STATS statistics{};
    statistics.dwSize = sizeof(statistics);
    EXPECT_EQ(RasGetConnectStatus(connection, &status), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RasGetLinkStatistics(connection, 0, &statistics), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RasHangUp(connection), ERROR_INVALID_HANDLE);
  }
}

TEST_F(DialupCalls, HangingUpEndsTheConnection) {
  const HRASCONN connection = script::Connect(u"GPRS");
  EXPECT_EQ(RasHangUp(connection), ERROR_SUCCESS);
  RASCONN list[20] = {};
  list[0].dwSize = sizeof(RASCONN);
  DWORD byteSize = sizeof(list);
  DWORD count = 99;
  // Having no connections is a success with a count of 0, not an error.
  ASSERT_EQ(RasEnumConnections(list, &byteSize, &count), ERROR_SUCCESS);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(script::HungUp(), std::vector<HRASCONN>{connection});
}

TEST_F(DialupCalls, EntriesAreASizeQueryThenTheList) {
  script::AddEntry(u"GPRS");
  script::AddEntry(u"Office VPN");
  // Connecting a name that was not added puts it in the phonebook too, so three entries are
  // expected, in the order they came.
  script::Connect(u"Modem");
  DWORD byteSize = 0;
  DWORD count = 0;
  ASSERT_EQ(RasEnumEntries(nullptr, nullptr, nullptr, &byteSize, &count), ERROR_BUFFER_TOO_SMALL);
  EXPECT_EQ(byteSize, 3 * sizeof(RASENTRYNAME));

  // The size is in bytes, so the division gives the number of records: 3.
  std::vector<RASENTRYNAME> entries(byteSize / sizeof(RASENTRYNAME));
  entries[0].dwSize = sizeof(RASENTRYNAME);
  ASSERT_EQ(RasEnumEntries(nullptr, nullptr, entries.data(), &byteSize, &count), ERROR_SUCCESS);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(std::u16string(entries[0].szEntryName), u"GPRS");
  EXPECT_EQ(std::u16string(entries[1].szEntryName), u"Office VPN");
  EXPECT_EQ(std::u16string(entries[2].szEntryName), u"Modem");
}

TEST_F(DialupCalls, AScriptedFailureIsWhatTheCallAnswers) {
  const HRASCONN connection = script::Connect(u"GPRS");
  const DWORD failure = 668;
  RASCONN list[20] = {};
  list[0].dwSize = sizeof(RASCONN);
  DWORD byteSize = sizeof(list);
  DWORD count = 0;
  RASCONNSTATUS status{};
  status.dwSize = sizeof(status);
  RAS_STATS statistics{};
  statistics.dwSize = sizeof(statistics);

  script::FailCall(script::Call::EnumConnections, failure);
  EXPECT_EQ(RasEnumConnections(list, &byteSize, &count), failure);
  script::FailCall(script::Call::ConnectStatus, failure);
  EXPECT_EQ(RasGetConnectStatus(connection, &status), failure);
  // A code of another kind than the others, to show that the scripted value is passed on as it is.
  script::FailCall(script::Call::LinkStatistics, E_INVALIDARG);
  EXPECT_EQ(RasGetLinkStatistics(connection, 0, &statistics), E_INVALIDARG);
  script::FailCall(script::Call::EnumEntries, failure);
  // Without the scripted failure this null list would get ERROR_BUFFER_TOO_SMALL, as in the size
  // query.
  EXPECT_EQ(RasEnumEntries(nullptr, nullptr, nullptr, &byteSize, &count), failure);
  script::FailCall(script::Call::HangUp, failure);
  EXPECT_EQ(RasHangUp(connection), failure);

  // A failure of 0 lets the call answer from the held connections again.
  script::FailCall(script::Call::EnumConnections, 0);
  EXPECT_EQ(RasEnumConnections(list, &byteSize, &count), ERROR_SUCCESS);
  EXPECT_EQ(count, 1u) << "a failed hang-up leaves the connection up";
}

}  // namespace
