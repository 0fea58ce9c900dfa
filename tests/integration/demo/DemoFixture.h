#pragma once
#include <httplib.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Service.h"
#include "sys/Json.h"

// A running demo service on a free port and a client of it. The client keeps the bytes as sent
// (no inflating) unless a test asks.
class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto error = service.start();
        ASSERT_FALSE(error) << *error;
        client = std::make_unique<httplib::Client>("127.0.0.1", service.port());
        client->set_decompress(false);
        client->set_read_timeout(20, 0);
    }

    httplib::Result get(const std::string& path, const httplib::Headers& headers = {}) {
        return client->Get(path.c_str(), headers);
    }
    // The JSON answer of a path; a failed test and null when it is not JSON.
    sys::Json getJson(const std::string& path) {
        auto res = get(path);
        if (!res) {
            ADD_FAILURE() << path << ": no answer";
            return nullptr;
        }
        auto json = sys::parseJson(res->body);
        if (!json) {
            ADD_FAILURE() << path << ": not JSON: " << res->body.substr(0, 200);
            return nullptr;
        }
        return *json;
    }

    demo::Service service;
    std::unique_ptr<httplib::Client> client;
};
