// A UDP relay between one engine's client and its server, both on
// 127.0.0.1, run on a thread of the test process: it stands where the
// server would be for the client, passes every datagram on both ways, and
// can lose or hold back the traffic of that one player at a chosen moment
// (the first message of a given type going one way), so that a test can
// show what the players make of a message that is late or never comes.
// Depends on: POSIX sockets, the fake network's byte strings.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "fake_net.h"

enum relay_direction_t
{
    RELAY_TO_SERVER,  // from the client to the server
    RELAY_TO_CLIENT,  // from the server to the client
    RELAY_BOTH,       // either way (for what a rule holds up)
};

// When the first datagram whose message type (the big-endian 16 bits at
// its start, the reliable bit included) is trigger_type goes the trigger
// way, every datagram going the affected way (or both) during the next
// window_ms, that one included, is dropped, or with delay_ms above 0 held
// back that long. With after_ms above 0 the window opens that long after
// the trigger instead (the trigger itself passes), as when a link fails
// some way into a game. Held datagrams keep their order: whatever follows
// them the same way waits behind them.
struct relay_rule_t
{
    unsigned trigger_type;
    relay_direction_t trigger_way;
    int window_ms;
    int delay_ms;  // 0: drop
    relay_direction_t affected;
    int after_ms = 0;
};

// What the relay has done so far.
struct relay_counts_t
{
    bool fired = false;        // the rule's moment came
    bytes_t trigger;           // the datagram that fired it
    int passed[2] = {0, 0};    // passed on untouched by the rule, by way (RELAY_TO_SERVER, RELAY_TO_CLIENT)
    int dropped[2] = {0, 0};
    int delayed[2] = {0, 0};   // held back by the rule (not those merely waiting behind them)
};

class UdpRelay
{
  public:
    // Binds a free port on 127.0.0.1 and starts relaying to the server at
    // server_port. The client is the first address that sends to Port().
    explicit UdpRelay(int server_port);
    // Stops the thread; datagrams still held are dropped.
    ~UdpRelay();
    UdpRelay(const UdpRelay &) = delete;
    UdpRelay &operator=(const UdpRelay &) = delete;

    int Port() const { return port_; }
    // Arms the rule (one at a time; a later call replaces an unfired one).
    void SetRule(const relay_rule_t &rule);
    relay_counts_t Counts();

  private:
    struct held_t
    {
        std::chrono::steady_clock::time_point due;
        bytes_t bytes;
    };

    int client_fd_ = -1;  // where the client sends
    int server_fd_ = -1;  // what sends to the server, as the client's address there
    int port_ = 0;
    int server_port_;
    bool have_client_ = false;
    uint8_t client_addr_[16] = {};  // a sockaddr_in
    std::mutex mutex_;              // the rule and the counts
    bool have_rule_ = false;
    relay_rule_t rule_{};
    std::chrono::steady_clock::time_point window_start_;
    std::chrono::steady_clock::time_point window_end_;
    relay_counts_t counts_;
    std::deque<held_t> held_[2];
    std::atomic<bool> stop_{false};
    std::thread thread_;

    void Run();
    void Receive(int way);
    void Pass(int way, bytes_t bytes);
    void Send(int way, const bytes_t &bytes);
    void SendDue();
};
