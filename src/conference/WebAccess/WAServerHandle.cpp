#include "conference/WebAccess/WAServerHandle.h"

#include "conference/WebAccess/WebLastError.h"
#include "conference/WebAccess/WebReplyRules.h"

int WAServerHandle::ParseServerType(const CRtString& aText) {
    static const struct {
        const char* text;
        int code;
    } kTypes[] = {{"001", 2},  {"002", 1},  {"101", 8},  {"102", 4},  {"201", 32},
                  {"202", 16}, {"402", 32}, {"403", 16}, {"404", 64}, {"405", 1}};
    for (const auto& type : kTypes)
        if (aText == type.text) return type.code;
    return 0;
}

int WAServerHandle::Parse(const CRtString& aReply, std::vector<WAServer>& aServers) {
    aServers.clear();
    TiXmlElement* root = LoadReplyRoot(m_doc, aReply);
    if (!root) {
        Error(kInvalidReplyText);
        return WA_ERROR_BAD_REPLY;
    }
    for (const TiXmlElement* service = root->FirstChildElement("service"); service;
         service = service->NextSiblingElement("service")) {
        const TiXmlElement* servers = service->FirstChildElement("servers");
        if (!servers) continue;
        for (const TiXmlElement* server = servers->FirstChildElement("server"); server;
             server = server->NextSiblingElement("server")) {
            WAServer record;
            record.type = ParseServerType(GetText(server, "serverType"));
            record.address = GetText(server, "serverAddress");
            record.domainId = GetText(server, "domainId");
            aServers.push_back(record);
        }
    }
    NoError();
    return 0;
}
