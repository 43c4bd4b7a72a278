/*
 * Checks make_channel's pair: send order is kept, each Sender copy keeps the channel live, queued
 * messages outlast the last sender before recv reports the end, and send fails with no receiver or
 * from an empty Sender.
 */
#include "app/channel.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace pomi {
namespace {

TEST(Channel, DeliversInOrderAndReportsTheLastSenderGone) {
    auto [tx, rx] = make_channel<int>();
    // The copy is a second live sender, so resetting tx alone leaves the channel open.
    Sender<int> second = tx;
    EXPECT_TRUE(tx.send(1));
    EXPECT_TRUE(second.send(2));

    Polled<int> first = rx.try_recv();
    ASSERT_TRUE(first.message);
    EXPECT_EQ(*first.message, 1);

    tx.reset();
    // One sender is left: a queued message, then an empty but live channel.
    EXPECT_EQ(rx.try_recv().message, 2);
    Polled<int> empty = rx.try_recv();
    EXPECT_FALSE(empty.message);
    EXPECT_FALSE(empty.disconnected);

    second.reset();
    EXPECT_TRUE(rx.try_recv().disconnected);
    EXPECT_EQ(rx.recv(), std::nullopt);  // does not block once no sender is left
}

TEST(Channel, MessagesQueuedBeforeTheLastSenderLeavesStillArrive) {
    auto [tx, rx] = make_channel<std::string>();
    tx.send("a");
    tx.send("b");
    tx.reset();
    EXPECT_EQ(rx.recv(), "a");
    EXPECT_EQ(rx.recv(), "b");
    EXPECT_EQ(rx.recv(), std::nullopt);
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto [tx, rx] = make_channel<int>();
    { Receiver<int> gone = std::move(rx); }
    EXPECT_FALSE(tx.send(5));
    EXPECT_FALSE(Sender<int>{}.send(1));  // an empty end never sends
}

TEST(Channel, BlockingReceiveWakesForAnotherThread) {
    auto [tx, rx] = make_channel<int>();
    // The thread owns the only sender; once it finishes and drops it, recv returns nullopt and the
    // loop ends after 100 values.
    std::thread producer([tx = std::move(tx)]() mutable {
        for (int i = 0; i < 100; ++i) tx.send(i);
    });
    int expected = 0;
    while (std::optional<int> got = rx.recv()) EXPECT_EQ(*got, expected++);
    EXPECT_EQ(expected, 100);
    producer.join();
}

}  // namespace
}  // namespace pomi
