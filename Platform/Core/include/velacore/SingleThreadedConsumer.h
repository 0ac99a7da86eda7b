#pragma once

#include "velacore/Threads.h"

#include <utility>
#include <vector>

namespace velacore::async {

/// Takes items from any thread and hands them, in batches and in order, to one callback on a serial executor.
///
/// The callback may destroy the consumer, even while the Add that caused the batch has not returned yet.
template <class Item>
class SingleThreadedConsumer
{
public:
    using Callback = std::function<void(const std::vector<Item>&)>;

    SingleThreadedConsumer(threads::SerialExecutorPtr inExecutor, Callback inCallback)
        : mQueue(std::make_shared<Queue>())
    {
        mQueue->mExecutor = std::move(inExecutor);
        mQueue->mCallback = std::move(inCallback);
    }

    void Add(Item inItem)
    {
        const std::shared_ptr<Queue> queue = mQueue; // `this` is not to be touched once the item is in.
        {
            const std::lock_guard lock(queue->mMutex);
            queue->mItems.push_back(std::move(inItem));
            if (queue->mItems.size() > 1)
                return; // The batch that will take it is already posted.
        }
        queue->mExecutor->Post([queue] { queue->mCallback(queue->TakeAll()); });
    }

private:
    struct Queue
    {
        threads::SerialExecutorPtr mExecutor;
        Callback mCallback;
        std::mutex mMutex;
        std::vector<Item> mItems;

        std::vector<Item> TakeAll()
        {
            const std::lock_guard lock(mMutex);
            return std::exchange(mItems, {});
        }
    };

    std::shared_ptr<Queue> mQueue;
};

} // namespace velacore::async
