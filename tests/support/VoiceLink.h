#ifndef VOICE_LINK_H
#define VOICE_LINK_H

#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "conference/VoiceEngine/AudioDeviceFactory.h"
#include "conference/VoiceEngine/FileAudioDevice.h"
#include "conference/VoiceEngineWrapper/CVoeImp.h"
#include "support/RecordingVoiceSink.h"
#include "support/SteppedPacer.h"

// Two voice engines behind their wrappers, run in lock step, 10 ms at a time: the sender's
// microphone is a sound file, each packet it hands to OnSendPacket goes (after the network's
// loss and delay) into a play channel of the receiver, whose speaker is a WAVE file. The
// network drops a share of the packets and delays each by 0 to `maxDelayBlocks` blocks.
class VoiceLink {
public:
    struct Network {
        double dropShare = 0;
        int maxDelayBlocks = 0;
        unsigned seed = 7;
    };

    VoiceLink(const std::string& microphone, const std::string& speaker, Network network)
        : m_network(network), m_random(network.seed) {
        std::shared_ptr<SteppedPacer> send = m_sendPacer, receive = m_receivePacer;
        auto devices = std::make_shared<std::deque<std::unique_ptr<voe::AudioDevice>>>();
        devices->push_back(std::make_unique<voe::FileAudioDevice>(
            microphone, "", std::make_unique<SharedPacer>(send)));
        devices->push_back(std::make_unique<voe::FileAudioDevice>(
            "", speaker, std::make_unique<SharedPacer>(receive)));
        voe::AudioDeviceFactory::SetMaker([devices]() -> std::unique_ptr<voe::AudioDevice> {
            if (devices->empty()) return nullptr;
            std::unique_ptr<voe::AudioDevice> next = std::move(devices->front());
            devices->pop_front();
            return next;
        });
        m_ready = m_sender.Init(&m_senderSink) && m_receiver.Init(&m_receiverSink) &&
                  m_receiver.CreatePlayChannel(m_channel) && m_receiver.StartPlay(m_channel);
        voe::AudioDeviceFactory::SetMaker(nullptr);
    }

    ~VoiceLink() {
        m_sender.UnInit();
        m_receiver.UnInit();
    }

    bool Start(BVKVoeCodec codec) { return m_ready && m_sender.StartSend(codec, 0, false); }

    // Runs `blocks` ticks; false when an engine thread missed its deadline.
    bool Run(int blocks) {
        for (int i = 0; i < blocks; ++i, ++m_tick) {
            if (!m_sendPacer->Step(voe::BlockPacer::kCapture)) return false;
            for (auto& packet : m_senderSink.TakePackets()) {
                ++m_sent;
                m_wire.push_back(packet.bytes);
                if (std::uniform_real_distribution<double>(0, 1)(m_random) < m_network.dropShare)
                    continue;
                int delay =
                    std::uniform_int_distribution<int>(0, m_network.maxDelayBlocks)(m_random);
                m_inFlight.push_back({m_tick + delay, std::move(packet.bytes)});
            }
            for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
                if (it->due > m_tick) {
                    ++it;
                    continue;
                }
                m_receiver.ReceivedRTPPacket(m_channel, it->bytes.data(),
                                             static_cast<int>(it->bytes.size()));
                it = m_inFlight.erase(it);
            }
            if (!m_receivePacer->Step(voe::BlockPacer::kPlayout)) return false;
        }
        return true;
    }

    // Ends the playout, which makes the speaker file whole.
    void Finish() {
        m_sender.StopSend();
        m_receiver.StopPlay(m_channel);
    }

    size_t Sent() const { return m_sent; }
    // Every packet the sender handed over, before the network's loss.
    const std::vector<std::vector<unsigned char>>& Wire() const { return m_wire; }
    RecordingVoiceSink& ReceiverSink() { return m_receiverSink; }

private:
    struct InFlight {
        long due;
        std::vector<unsigned char> bytes;
    };

    Network m_network;
    std::mt19937 m_random;
    std::shared_ptr<SteppedPacer> m_sendPacer = std::make_shared<SteppedPacer>();
    std::shared_ptr<SteppedPacer> m_receivePacer = std::make_shared<SteppedPacer>();
    RecordingVoiceSink m_senderSink;
    RecordingVoiceSink m_receiverSink;
    CVoeImp m_sender;
    CVoeImp m_receiver;
    int m_channel = -1;
    bool m_ready = false;
    long m_tick = 0;
    size_t m_sent = 0;
    std::deque<InFlight> m_inFlight;
    std::vector<std::vector<unsigned char>> m_wire;
};

#endif
