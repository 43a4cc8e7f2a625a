// A one-thread HTTP server on 127.0.0.1 for the browser tests: answers every request with a small
// page and records the request paths, so a test can tell which navigations reached the network.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The worker thread runs from constructor to destructor. It shares m_paths with the test's thread
// under m_mutex; the port is set before the thread starts, so it is read without a lock.
class CLocalHttpServer {
public:
    CLocalHttpServer()
    {
        WSADATA wsa;
        ::WSAStartup(MAKEWORD(2, 2), &wsa);
        m_listen = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so servers do not collide; getsockname then
        // tells which one it was.
        addr.sin_port = 0;
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        int len = sizeof(addr);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_nPort = ntohs(addr.sin_port);
        ::listen(m_listen, 8);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CLocalHttpServer()
    {
        // The order matters: closing the socket makes the blocked accept fail, which ends Serve.
        // WSACleanup has to wait for the join, as the worker still uses sockets until then.
        m_bStop = true;
        ::closesocket(m_listen);
        m_thread.join();
        ::WSACleanup();
    }

    int Port() const { return m_nPort; }
    // No slash is put in, so pszPath must begin with one.
    std::wstring Url(const wchar_t* pszPath) const { return L"http://127.0.0.1:" + std::to_wstring(m_nPort) + pszPath; }
    // Returns a copy made under the lock, so a caller can walk it while the server records further
    // paths.
    std::vector<std::string> Paths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_paths;
    }
    bool Saw(const std::string& path)
    {
        for (const auto& p : Paths())
            if (p == path)
                return true;
        return false;
    }

private:
    void Serve()
    {
        while (!m_bStop) {
            // One connection is served at a time; others wait in the listen queue.
            SOCKET s = ::accept(m_listen, nullptr, nullptr);
            if (s == INVALID_SOCKET)
                return;
            // The read leaves one byte free for the terminating zero.
            char buf[4096];
            int n = ::recv(s, buf, sizeof(buf) - 1, 0);
            if (n > 0) {
                buf[n] = 0;
                std::string request(buf);
                // In "GET /a.html HTTP/1.1" the blanks are at 3 and 11, so substr(4, 7) gives
                // "/a.html". A request without two blanks is answered but not recorded.
                size_t a = request.find(' ');
                size_t b = a == std::string::npos ? a : request.find(' ', a + 1);
                if (b != std::string::npos) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_paths.push_back(request.substr(a + 1, b - a - 1));
                }
                // Content-Length 13 is the length of "<html></html>" and must follow any change to
                // the page. The terminating zero of the array is not sent.
                const char reply[] =
                    "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 13\r\nConnection: close\r\n\r\n"
                    "<html></html>";
                ::send(s, reply, sizeof(reply) - 1, 0);
            }
            ::shutdown(s, SD_BOTH);
            ::closesocket(s);
        }
    }

    SOCKET m_listen = INVALID_SOCKET;
    int m_nPort = 0;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
    std::thread m_thread;
};
