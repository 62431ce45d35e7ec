// The relay's thread: it waits on both sockets (and for the next held
// datagram's time), decides each datagram's fate by the rule as it
// arrives, and sends held datagrams once their time has come, oldest
// first.
// Depends on: POSIX sockets.

#include "udp_relay.h"

#include <algorithm>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

using steady = std::chrono::steady_clock;

// A UDP socket bound to a free port on 127.0.0.1; -1 when none.
int LoopbackSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return addr;
}

unsigned MessageType(const bytes_t &bytes)
{
    return bytes.size() >= 2 ? (static_cast<unsigned>(bytes[0]) << 8) | bytes[1] : 0x10000;
}

}  // namespace

UdpRelay::UdpRelay(int server_port) : server_port_(server_port)
{
    static_assert(sizeof(client_addr_) >= sizeof(sockaddr_in));
    client_fd_ = LoopbackSocket();
    server_fd_ = LoopbackSocket();
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    if (client_fd_ >= 0 && getsockname(client_fd_, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
    if (client_fd_ >= 0 && server_fd_ >= 0)
        thread_ = std::thread([this] { Run(); });
}

UdpRelay::~UdpRelay()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    for (int fd : {client_fd_, server_fd_})
        if (fd >= 0)
            close(fd);
}

void UdpRelay::SetRule(const relay_rule_t &rule)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (counts_.fired)
        return;
    rule_ = rule;
    have_rule_ = true;
}

relay_counts_t UdpRelay::Counts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void UdpRelay::Run()
{
    while (!stop_)
    {
        // Wake for the first held datagram that falls due, and at least
        // every 20 ms to see whether the relay is being stopped.
        int timeout_ms = 20;
        for (const std::deque<held_t> &queue : held_)
        {
            if (queue.empty())
                continue;
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(queue.front().due - steady::now());
            timeout_ms = std::max(0, std::min(timeout_ms, static_cast<int>(wait.count()) + 1));
        }
        pollfd fds[2] = {{client_fd_, POLLIN, 0}, {server_fd_, POLLIN, 0}};
        if (poll(fds, 2, timeout_ms) > 0)
        {
            if (fds[0].revents & POLLIN)
                Receive(RELAY_TO_SERVER);
            if (fds[1].revents & POLLIN)
                Receive(RELAY_TO_CLIENT);
        }
        SendDue();
    }
}

// Takes what is waiting on the socket of that way: from the client (the
// first sender, and only it) or from the server.
void UdpRelay::Receive(int way)
{
    uint8_t buf[65536];
    for (;;)
    {
        sockaddr_in from{};
        socklen_t len = sizeof(from);
        const ssize_t n = recvfrom(way == RELAY_TO_SERVER ? client_fd_ : server_fd_, buf, sizeof(buf), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr *>(&from), &len);
        if (n < 0)
            return;
        if (way == RELAY_TO_SERVER)
        {
            if (!have_client_)
            {
                memcpy(client_addr_, &from, sizeof(from));
                have_client_ = true;
            }
            else if (memcmp(client_addr_, &from, sizeof(from)) != 0)
            {
                continue;
            }
        }
        else if (from.sin_port != htons(static_cast<uint16_t>(server_port_)))
        {
            continue;
        }
        Pass(way, bytes_t(buf, buf + n));
    }
}

// A datagram's fate under the rule: dropped, held back, or passed on (at
// once, or after those of its way still held).
void UdpRelay::Pass(int way, bytes_t bytes)
{
    const steady::time_point now = steady::now();
    bool drop = false;
    int delay_ms = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (have_rule_ && !counts_.fired && rule_.trigger_way == way && MessageType(bytes) == rule_.trigger_type)
        {
            counts_.fired = true;
            counts_.trigger = bytes;
            window_start_ = now + std::chrono::milliseconds(rule_.after_ms);
            window_end_ = window_start_ + std::chrono::milliseconds(rule_.window_ms);
        }
        const bool hit = counts_.fired && now >= window_start_ && now < window_end_ &&
                         (rule_.affected == RELAY_BOTH || rule_.affected == way);
        if (hit && rule_.delay_ms <= 0)
        {
            drop = true;
            ++counts_.dropped[way];
        }
        else if (hit)
        {
            delay_ms = rule_.delay_ms;
            ++counts_.delayed[way];
        }
        else
        {
            ++counts_.passed[way];
        }
    }
    if (drop)
        return;
    if (delay_ms == 0 && held_[way].empty())
    {
        Send(way, bytes);
        return;
    }
    held_[way].push_back({now + std::chrono::milliseconds(delay_ms), std::move(bytes)});
}

void UdpRelay::Send(int way, const bytes_t &bytes)
{
    if (way == RELAY_TO_SERVER)
    {
        const sockaddr_in to = LoopbackAddress(server_port_);
        sendto(server_fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(&to), sizeof(to));
    }
    else if (have_client_)
    {
        sendto(client_fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr *>(client_addr_),
               sizeof(sockaddr_in));
    }
}

void UdpRelay::SendDue()
{
    const steady::time_point now = steady::now();
    for (int way : {RELAY_TO_SERVER, RELAY_TO_CLIENT})
    {
        std::deque<held_t> &queue = held_[way];
        while (!queue.empty() && queue.front().due <= now)
        {
            Send(way, queue.front().bytes);
            queue.pop_front();
        }
    }
}
