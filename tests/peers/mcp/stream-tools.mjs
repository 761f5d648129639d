// Tools of the peer that are not listed: each talks to the client on its answer's stream as SDK
// servers may, before its result or instead of it.
//
//   waits_for_ping        pings the client and gives its result only once the ping is answered
//                         ({"pinged": true}) or its wait ran out ({"pinged": false})
//   asks_the_client       asks the client for sampling/createMessage, roots/list and
//                         elicitation/create in turn, waiting for each; its result lists how each
//                         was answered (a JSON-RPC error code, or -32001 when the wait ran out)
//   keeps_alive           never gives a result; the peer writes a keep-alive comment on its
//                         stream every "everyMs" milliseconds (server.mjs)
//   closes_after_priming  with /peer/priming on, the stream carries only its priming event and
//                         is closed before the result; the tool runs all the same
// "timeoutMs" sets each wait of the first two (10 s and 5 s unless given).

import * as z from 'zod/v4';
import { EmptyResultSchema } from '@modelcontextprotocol/sdk/types.js';

export const tools = [];

const AnyResult = z.object({}).passthrough();
const CLIENT_REQUESTS = [
  { method: 'sampling/createMessage', params: { messages: [{ role: 'user', content: { type: 'text', text: 'Hello' } }], maxTokens: 16 } },
  { method: 'roots/list' },
  { method: 'elicitation/create', params: { message: 'Which floor?', requestedSchema: { type: 'object', properties: { floor: { type: 'string' } } } } },
];

export async function call(name, args, peer) {
  const { extra, result } = peer;
  switch (name) {
  case 'waits_for_ping':
    try {
      await extra.sendRequest({ method: 'ping' }, EmptyResultSchema, { timeout: args.timeoutMs ?? 10000 });
      return result({ pinged: true });
    } catch (error) {
      return result({ pinged: false, code: error.code ?? null });
    }
  case 'asks_the_client': {
    const answers = [];
    for (const request of CLIENT_REQUESTS) {
      try {
        await extra.sendRequest(request, AnyResult, { timeout: args.timeoutMs ?? 5000 });
        answers.push({ method: request.method, code: null });
      } catch (error) {
        answers.push({ method: request.method, code: error.code ?? null });
      }
    }
    return result({ answers });
  }
  case 'keeps_alive':
    return new Promise(() => {});
  case 'closes_after_priming':
    extra.closeSSEStream?.();
    return result({ done: true });
  default:
    return undefined;
  }
}
