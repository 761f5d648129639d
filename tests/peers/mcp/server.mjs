// A real MCP server with its own OAuth authorization server, for the agent's peer tests.
//
// MCP: the official TypeScript SDK's Streamable HTTP transport (stateless: the agent keeps no
// session id), behind the SDK's bearer check, with the RFC 9728 protected-resource and RFC 8414
// authorization-server documents served by the SDK's metadata router.
// OAuth: oidc-provider with dynamic registration, PKCE (S256), resource indicators, refresh-token
// rotation with reuse detection and revocation. The person's login and consent are answered at
// once, so a test's stand-in browser only follows redirects and keeps cookies.
// The events methods and the inbox tools are this peer's own handlers.
//
// Prints the line PEER {"base": "http://127.0.0.1:<port>"} once it listens.
// Test controls (plain JSON, no auth; the peer listens on 127.0.0.1 only):
//   POST /peer/mode    {"answers": "json" | "sse"}   how MCP answers are written
//   POST /peer/events  {"events": [ ... ]}            events to hand out on the next polls
//   POST /peer/deny    {"error": "...", "description": "..."}  the next consent is refused
//   POST /peer/bare    {"bare": true}                  a server without events and with only the
//                                                      reading inbox tools
//   GET  /peer/state                                  counters of what the peer saw
//   POST /peer/token-delay {"ms": 800}                the token endpoint answers that much later
//   GET  /peer/answers                                 JSON-RPC responses the agent posted back
//                                                      (to the server's own requests)
//   POST /peer/service {"base": "http://127.0.0.1:<port>"}  the rest of the service: requests
//                                                      under /api are passed on to it, so the
//                                                      peer stands for the whole server; the
//                                                      contact tools (contact-tools.mjs) read
//                                                      and write its contacts
//   POST /peer/hold    {"tool": "...", "applied": bool}  the next call of the tool never gets its
//                                                      answer, once applied or before it is
//   POST /peer/drop-answer {"tool": "...", "when": "after" | "before", "times": 1}  the next calls
//                                                      of that tool lose their answers: the connection
//                                                      closes after each was carried out, or before;
//                                                      a body without "tool" ends it
//   POST /peer/priming {"on": true}                   answer streams open with a priming event (an
//                                                      event id and no data), as a server that
//                                                      keeps its events for resumption writes them
//   GET  /peer/calls                                   every tool call that ran: its name and arguments
//   POST /peer/hide-ids {"on": true}                  every answer that lists a conversation (the
//                                                     MCP reads and writes, and the service's API
//                                                     below) gives business messages without their
//                                                     client message id, as the service may
//   POST /peer/publish {"at": "place" | "last"}       an approved draft keeps its sequence, or is
//                                                     published as the newest message (the default)
//   POST /peer/edit-draft {"conversationId": "...", "append": "...", "decide": "approve" | "reject"}
//                                                     a person edits the waiting draft's text on the
//                                                     service, and approves or rejects it there
//   POST /peer/buyer-writes-during {"tool": "...", "conversationId": "...", "message": "...",
//                       "eventId": "...", "applied": bool}  the buyer writes while the next call of the
//                                                     tool is in flight: before the service carried
//                                                     it out, or after it did and before its answer
// Drafts: a business message written to a conversation that requires a person's approval (by
// send_inquiry_message or reply_discovery_request, which writes into the conversation of its
// request) waits as a draft. The service's API under /api/agent-inbox/conversations reads a
// conversation, approves a draft (publishing it) and rejects one, as the person's client calls it.
// A request keeps one answer: another response id while the first is a draft or visible is
// refused with DISCOVERY_RESPONSE_CONFLICT; after a rejection a new answer is taken.
// The counter "toolRuns" of /peer/state holds how often each tool ran. The tools of
// stream-tools.mjs talk to the client on their answer's stream; the client's answers to the
// server's own requests reach the call that asked.

import http from 'node:http';
import express from 'express';
import Provider, { errors } from 'oidc-provider';
import * as z from 'zod/v4';
import { Server } from '@modelcontextprotocol/sdk/server/index.js';
import { StreamableHTTPServerTransport } from '@modelcontextprotocol/sdk/server/streamableHttp.js';
import { requireBearerAuth } from '@modelcontextprotocol/sdk/server/auth/middleware/bearerAuth.js';
import { mcpAuthMetadataRouter, getOAuthProtectedResourceMetadataUrl } from '@modelcontextprotocol/sdk/server/auth/router.js';
import { InvalidTokenError } from '@modelcontextprotocol/sdk/server/auth/errors.js';
import { ListToolsRequestSchema, CallToolRequestSchema, EmptyResultSchema } from '@modelcontextprotocol/sdk/types.js';
import * as responderTools from './responder-tools.mjs';
import * as chatTools from './chat-tools.mjs';
import * as contactTools from './contact-tools.mjs';
import * as streamTools from './stream-tools.mjs';
import { InMemoryEventStore } from '@modelcontextprotocol/sdk/examples/shared/inMemoryEventStore.js';

const RESOURCE_SCOPES = [
  'issues:read', 'issues:write', 'projects:read', 'projects:write', 'initiatives:read',
  'initiatives:write', 'cycles:read', 'cycles:write', 'search:read', 'companies:read',
  'companies:write', 'contacts:read', 'contacts:write', 'deals:read', 'deals:write', 'notes:read',
  'notes:write', 'memory:read', 'memory:write', 'invoices:read', 'invoices:write',
];
const TOOLS_PAGE_SIZE = 3;
const WORKSPACE = { id: 'ws-peer', name: 'Peer Flooring' };

const portArgument = process.argv.indexOf('--port');
const requestedPort = portArgument > 0 ? Number(process.argv[portArgument + 1]) : 0;

const state = {
  answers: 'json',
  queuedEvents: [],
  replies: [],
  deny: null,
  counters: { registrations: 0, tokenRequests: 0, mcpRequests: 0, unauthorized: 0, held: 0, toolRuns: {} },
  subscriptions: new Map(),
  nextSubscription: 1,
  conversations: new Map(),
  listed: [], // conversations a test put in the inbox that list_inquiry_conversations lists too
  bare: false,
  clientAnswers: [],
  tokenDelayMs: 0,
  service: null,
  hold: null,
  dropAnswer: null,
  calls: [],
  priming: false,
  nextServerRequestId: 1,
  hideIds: false,
  publishAt: 'last',
  buyerDuring: null,
  requestAnswers: new Map(), // inquiryId → the response id of the answer the request holds
};
// The transports of the calls in flight, for the client's answers to their requests.
const liveTransports = new Set();

const app = express();
const server = http.createServer(app);
await new Promise((resolve) => server.listen(requestedPort, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;
const mcpUrl = `${base}/mcp`;

// ---- authorization server ----------------------------------------------------------------

const provider = new Provider(base, {
  clients: [],
  scopes: ['openid', 'offline_access', ...RESOURCE_SCOPES],
  claims: { openid: ['sub'] },
  cookies: { keys: ['orvane-peer-cookie-key'] },
  features: {
    devInteractions: { enabled: false },
    registration: { enabled: true },
    revocation: { enabled: true },
    resourceIndicators: {
      enabled: true,
      defaultResource: () => mcpUrl,
      useGrantedResource: () => true,
      getResourceServerInfo: (ctx, resourceIndicator) => {
        if (resourceIndicator !== mcpUrl)
          throw new errors.InvalidTarget();
        return { scope: RESOURCE_SCOPES.join(' '), audience: mcpUrl, accessTokenFormat: 'opaque', accessTokenTTL: 3600 };
      },
    },
  },
  pkce: { methods: ['S256'], required: () => true },
  // The agent asks for offline_access without prompt=consent; every client allowed the
  // refresh grant gets a refresh token, rotated on every use.
  issueRefreshToken: async (ctx, client) => client.grantTypeAllowed('refresh_token'),
  rotateRefreshToken: true,
  interactions: { url: (ctx, interaction) => `/interaction/${interaction.uid}` },
  findAccount: async (ctx, id) => ({ accountId: id, claims: async () => ({ sub: id }) }),
  ttl: {
    AccessToken: 3600, AuthorizationCode: 600, IdToken: 3600, RefreshToken: 14 * 24 * 3600,
    Interaction: 3600, Session: 14 * 24 * 3600, Grant: 14 * 24 * 3600,
  },
});
provider.proxy = false;
provider.on('registration_create.success', () => { state.counters.registrations += 1; });
provider.on('grant.success', () => { state.counters.tokenRequests += 1; });
provider.on('grant.error', () => { state.counters.tokenRequests += 1; });

// The person signs in and consents at once (or refuses when a test asked for it).
app.get('/interaction/:uid', async (req, res, next) => {
  try {
    const details = await provider.interactionDetails(req, res);
    if (state.deny) {
      const { error, description } = state.deny;
      state.deny = null;
      return await provider.interactionFinished(req, res, { error, error_description: description }, { mergeWithLastSubmission: false });
    }
    if (details.prompt.name === 'login')
      return await provider.interactionFinished(req, res, { login: { accountId: 'person-1' } }, { mergeWithLastSubmission: false });
    const grant = details.grantId
      ? await provider.Grant.find(details.grantId)
      : new provider.Grant({ accountId: details.session.accountId, clientId: details.params.client_id });
    const missing = details.prompt.details;
    if (missing.missingOIDCScope)
      grant.addOIDCScope(missing.missingOIDCScope.join(' '));
    if (missing.missingOIDCClaims)
      grant.addOIDCClaims(missing.missingOIDCClaims);
    for (const [indicator, scopes] of Object.entries(missing.missingResourceScopes ?? {}))
      grant.addResourceScope(indicator, scopes.join(' '));
    const grantId = await grant.save();
    return await provider.interactionFinished(req, res, { consent: { grantId } }, { mergeWithLastSubmission: true });
  } catch (error) {
    next(error);
  }
});

// ---- test controls --------------------------------------------------------------------------

app.post('/peer/mode', express.json(), (req, res) => {
  state.answers = req.body.answers === 'sse' ? 'sse' : 'json';
  res.json({ answers: state.answers });
});
app.post('/peer/events', express.json(), (req, res) => {
  state.queuedEvents.push(...(req.body.events ?? []));
  res.json({ queued: state.queuedEvents.length });
});
app.post('/peer/deny', express.json(), (req, res) => {
  state.deny = { error: req.body.error ?? 'access_denied', description: req.body.description };
  res.json({ ok: true });
});
app.post('/peer/bare', express.json(), (req, res) => {
  state.bare = req.body.bare === true;
  res.json({ bare: state.bare });
});
app.post('/peer/token-delay', express.json(), (req, res) => {
  state.tokenDelayMs = Number(req.body.ms) || 0;
  res.json({ ms: state.tokenDelayMs });
});
// A late token answer: the grant is handled (and a refresh token rotated) after the wait, as a
// slow server does, whether or not the client still listens.
app.post('/token', async (req, res, next) => {
  if (state.tokenDelayMs > 0)
    await new Promise((resolve) => setTimeout(resolve, state.tokenDelayMs));
  next();
});
app.post('/peer/service', express.json(), (req, res) => {
  state.service = req.body.base ?? null;
  res.json({ service: state.service });
});
app.post('/peer/hold', express.json(), (req, res) => {
  state.hold = { tool: req.body.tool, applied: req.body.applied === true };
  res.json({ ok: true });
});
app.post('/peer/drop-answer', express.json(), (req, res) => {
  state.dropAnswer = req.body.tool
    ? { tool: String(req.body.tool), when: req.body.when === 'before' ? 'before' : 'after', times: Number(req.body.times) || 1 }
    : null;
  res.json({ dropAnswer: state.dropAnswer });
});
app.post('/peer/hide-ids', express.json(), (req, res) => {
  state.hideIds = req.body.on === true;
  res.json({ hideIds: state.hideIds });
});
app.post('/peer/priming', express.json(), (req, res) => {
  state.priming = req.body.on === true;
  res.json({ priming: state.priming });
});
app.get('/peer/state', (req, res) => res.json(state.counters));
app.get('/peer/calls', (req, res) => res.json({ calls: state.calls }));
app.get('/peer/answers', (req, res) => res.json({ answers: state.clientAnswers }));
// Conversations a test puts in the inbox (a lead-form inquiry, say), and what the agent wrote.
// With "listed": true the inbox's listing holds them too, as the service's does; else it lists
// only the peer's own conversations.
app.post('/peer/conversations', express.json({ limit: '1mb' }), (req, res) => {
  for (const value of req.body.conversations ?? []) {
    state.conversations.set(value.id, value);
    if (req.body.listed === true && !state.listed.includes(value.id))
      state.listed.push(value.id);
  }
  res.json({ stored: state.conversations.size });
});
// A buyer writing again in a stored conversation, with the event that tells of it; and a
// conversation as the peer holds it now (null when it has none of that id).
//   POST /peer/buyer-writes {"conversationId": "...", "message": "...", "eventId": "..."}
//   GET  /peer/conversation/<id>
function buyerWrites(current, message, eventId) {
  current.sequence += 1;
  current.messages.push({ id: `${current.id}-m${current.sequence}`, clientMessageId: '', sequence: current.sequence, senderRole: 'buyer', state: 'visible', message, createdAt: new Date().toISOString() });
  state.queuedEvents.push({ eventId, name: 'agent_inbox.message_received', data: { conversationId: current.id, profileId: current.profileId, sequence: current.sequence } });
}
app.post('/peer/buyer-writes', express.json(), (req, res) => {
  const current = state.conversations.get(req.body.conversationId);
  if (!current)
    return res.status(404).json({ error: 'no such conversation' });
  buyerWrites(current, req.body.message, req.body.eventId);
  res.json(current);
});
app.post('/peer/buyer-writes-during', express.json(), (req, res) => {
  const { tool, conversationId, message, eventId } = req.body;
  state.buyerDuring = { tool, conversationId, message, eventId, applied: req.body.applied === true };
  res.json({ ok: true });
});
app.post('/peer/publish', express.json(), (req, res) => {
  state.publishAt = req.body.at === 'place' ? 'place' : 'last';
  res.json({ at: state.publishAt });
});
// The person's edit and decision on the service's own pages, not through the agent's client: an
// approval publishes as the API's does.
function publish(current, message) {
  message.state = 'visible';
  message.publishedAt = new Date().toISOString();
  if (state.publishAt === 'last') {
    current.sequence += 1;
    message.sequence = current.sequence;
  }
}
app.post('/peer/edit-draft', express.json(), (req, res) => {
  const current = state.conversations.get(req.body.conversationId);
  const message = current?.messages.find((m) => m.senderRole === 'business' && m.state === 'draft');
  if (!message)
    return res.status(404).json({ error: 'no waiting draft' });
  message.message += String(req.body.append ?? '');
  if (req.body.decide === 'approve')
    publish(current, message);
  else if (req.body.decide === 'reject')
    message.state = 'rejected';
  res.json(current);
});
app.get('/peer/conversation/:id', (req, res) => res.json({ conversation: state.conversations.get(req.params.id) ?? null }));
app.get('/peer/inbox', (req, res) => res.json({ replies: state.replies, queuedEventIds: state.queuedEvents.map((event) => event.eventId) }));

// The service's agent inbox, as the person's client reads and decides drafts: on the same
// conversations the MCP tools answer from.
function apiFailure(res, status, code, message) {
  res.status(status).json({ error: { code, message } });
}
app.get('/api/agent-inbox/conversations/:id', (req, res) => {
  const current = state.conversations.get(req.params.id);
  if (!current)
    return apiFailure(res, 404, 'NOT_FOUND', 'Not found');
  res.json(shown(current));
});
function draftOf(req, res) {
  const current = state.conversations.get(req.params.id);
  const message = current?.messages.find((m) => m.id === req.params.messageId && m.senderRole === 'business');
  if (!message) {
    apiFailure(res, 404, 'NOT_FOUND', 'Not found');
    return null;
  }
  if (message.state !== 'draft') {
    apiFailure(res, 409, 'INBOX_DRAFT_NOT_PENDING', 'This draft is no longer waiting for approval.');
    return null;
  }
  return { current, message };
}
app.post('/api/agent-inbox/conversations/:id/messages/:messageId/approve', express.json(), (req, res) => {
  const found = draftOf(req, res);
  if (!found)
    return;
  const { current, message } = found;
  if (req.body?.expectedSequence !== current.sequence)
    return apiFailure(res, 409, 'INBOX_STALE_SEQUENCE', 'Conversation changed.');
  publish(current, message);
  res.json({});
});
app.post('/api/agent-inbox/conversations/:id/messages/:messageId/reject', express.json(), (req, res) => {
  const found = draftOf(req, res);
  if (!found)
    return;
  found.message.state = 'rejected';
  res.json({});
});

// The service's own API, passed on as it came (the person's bearer token included).
const HOP_HEADERS = new Set(['host', 'connection', 'content-length', 'transfer-encoding', 'keep-alive', 'content-encoding']);
app.use('/api', express.raw({ type: () => true, limit: '4mb' }), async (req, res, next) => {
  if (!state.service)
    return next();
  try {
    const headers = Object.fromEntries(Object.entries(req.headers).filter(([name]) => !HOP_HEADERS.has(name)));
    const body = Buffer.isBuffer(req.body) && req.body.length > 0 ? req.body : undefined;
    const answer = await fetch(state.service + req.originalUrl, { method: req.method, headers, body });
    res.status(answer.status);
    answer.headers.forEach((value, name) => {
      if (!HOP_HEADERS.has(name))
        res.setHeader(name, value);
    });
    res.end(Buffer.from(await answer.arrayBuffer()));
  } catch (error) {
    next(error);
  }
});

// ---- MCP: metadata documents, bearer check, methods -------------------------------------------

// The RFC 8414 document carries the authorization server's own discovery values; they are
// read once the server is mounted (below), and served from here on.
let metadataRouter = null;
app.use((req, res, next) => (metadataRouter ? metadataRouter(req, res, next) : next()));

const verifier = {
  async verifyAccessToken(token) {
    const accessToken = await provider.AccessToken.find(token);
    if (!accessToken || accessToken.isExpired || accessToken.aud !== mcpUrl) {
      state.counters.unauthorized += 1;
      throw new InvalidTokenError('The access token is not valid.');
    }
    return {
      token,
      clientId: accessToken.clientId,
      scopes: accessToken.scope ? accessToken.scope.split(' ') : [],
      expiresAt: accessToken.exp,
      resource: new URL(mcpUrl),
    };
  },
};
const bearer = requireBearerAuth({ verifier, resourceMetadataUrl: getOAuthProtectedResourceMetadataUrl(new URL(mcpUrl)) });

const TOOLS = [
  tool('list_inquiry_conversations', 'Lists inquiry conversations, a page at a time.', {
    profileId: { type: 'string' }, limit: { type: 'integer' }, offset: { type: 'integer' },
  }),
  tool('read_inquiry_conversation', 'Reads one inquiry conversation.', { conversationId: { type: 'string' } }, ['conversationId']),
  tool('send_inquiry_message', 'Writes a message to a conversation.', {
    conversationId: { type: 'string' }, clientMessageId: { type: 'string' }, message: { type: 'string' }, expectedSequence: { type: 'integer' },
  }, ['conversationId', 'clientMessageId', 'message', 'expectedSequence']),
  tool('close_inquiry_conversation', 'Closes a conversation.', {
    conversationId: { type: 'string' }, clientMessageId: { type: 'string' }, expectedSequence: { type: 'integer' },
  }, ['conversationId', 'clientMessageId', 'expectedSequence']),
  tool('list_discovery_requests', 'Lists lead-form requests.', {
    profileId: { type: 'string' }, slug: { type: 'string' }, limit: { type: 'integer' }, offset: { type: 'integer' },
  }),
  tool('reply_discovery_request', 'Answers a lead-form request.', {
    inquiryId: { type: 'string' }, responseId: { type: 'string' }, message: { type: 'string' }, requestId: { type: 'string' }, structuredResponse: { type: 'object' },
  }, ['inquiryId', 'responseId', 'message', 'requestId']),
];

// The service's other tools, each set in a module of its own: `tools` to list and
// `call(name, args, peer)`, which answers undefined for a name it does not own.
const TOOL_SETS = [contactTools, responderTools, chatTools, streamTools];
TOOLS.push(...TOOL_SETS.flatMap((set) => set.tools));

function tool(name, description, properties, required = []) {
  return { name, description, inputSchema: { type: 'object', properties, required } };
}

function conversation(id) {
  if (!state.conversations.has(id)) {
    state.conversations.set(id, {
      id, profileId: 'profile-1', profileName: 'Floors', requestId: `request-${id}`, state: 'open', sequence: 1,
      contractHash: 'hash-1', requiresHumanApproval: false,
      messages: [{ id: `${id}-m1`, clientMessageId: '', sequence: 1, senderRole: 'buyer', state: 'visible', message: 'How much for 40 m² of oak?', createdAt: '2026-01-05T10:00:00.000Z' }],
      submission: { requestId: `request-${id}`, buyer: { name: 'Dana' }, answers: {}, consent: { approved: true, approvedFields: ['email'] } },
      replayCursor: '',
    });
  }
  return state.conversations.get(id);
}

function result(value) {
  return { content: [{ type: 'text', text: JSON.stringify(value) }], structuredContent: value };
}

// A conversation as the service lists it: without the business's client message ids while
// they are hidden.
function shown(value) {
  if (!state.hideIds)
    return value;
  return { ...value, messages: value.messages.map((m) => (m.senderRole === 'business' ? { ...m, clientMessageId: '' } : m)) };
}

// A conversation answer as the service gives it: structured under "conversation", the whole
// conversation as the text; "c-text" answers with the text alone.
function conversationResult(value) {
  const written = JSON.stringify(shown(value));
  const text = [{ type: 'text', text: written }];
  return value.id === 'c-text' ? { content: text } : { content: text, structuredContent: { conversation: JSON.parse(written) } };
}

function refusal(text, code) {
  const content = [{ type: 'text', text }];
  if (code)
    content.push({ type: 'text', text: JSON.stringify({ code, retryable: false }) });
  return { content, isError: true };
}

const DISCOVERY_PAGE = {
  requests: [{
    requestId: 'q-1', profileId: 'profile-1', status: 'pending', createdAt: '2026-01-05T10:00:00Z',
    submission: { requestId: 'q-1', answers: { area: 40 } },
  }],
  hasMore: false, offset: 0, limit: 20,
};

async function callTool(name, args, extra) {
  const during = state.buyerDuring;
  if (during && during.tool === name) {
    state.buyerDuring = null;
    const write = () => {
      const current = state.conversations.get(during.conversationId);
      if (current)
        buyerWrites(current, during.message, during.eventId);
    };
    if (!during.applied)
      write();
    const answer = await callTool(name, args, extra);
    if (during.applied)
      write();
    return answer;
  }
  if (state.hold && state.hold.tool === name) {
    const { applied } = state.hold;
    state.hold = null;
    if (applied)
      await callTool(name, args, extra);
    state.counters.held += 1;
    return new Promise(() => {});
  }
  switch (name) {
  case 'chatty_echo': {
    // Not listed: a tool that talks on the answer's stream before its result, as SDK servers
    // do (a log line, progress, a ping of the client); the ping is not waited for, since a
    // stateless server never sees the answer on this request.
    await extra.sendNotification({ method: 'notifications/message', params: { level: 'info', logger: 'peer', data: `Echoing ${args.text}` } });
    await extra.sendNotification({ method: 'notifications/progress', params: { progressToken: 'echo', progress: 1, total: 2, message: 'Half way' } });
    extra.sendRequest({ method: 'ping' }, EmptyResultSchema).catch(() => {});
    return result({ echoed: args.text ?? '' });
  }
  case 'list_inquiry_conversations': {
    const ids = ['c-1', 'c-2', 'c-3', ...state.listed];
    const offset = args.offset ?? 0;
    const limit = args.limit ?? 50;
    const page = ids.slice(offset, offset + limit).map((id) => shown(conversation(id)));
    return result({ conversations: page, limit, offset, hasMore: offset + limit < ids.length });
  }
  case 'read_inquiry_conversation':
    // The chat tools' conversation is named by UUID, as the service names them.
    if (!String(args.conversationId ?? '').startsWith('c-') && !chatTools.isUUID(args.conversationId))
      return refusal(`No conversation ${args.conversationId}.`);
    return conversationResult(conversation(args.conversationId));
  case 'send_inquiry_message': {
    const current = conversation(args.conversationId);
    if (args.expectedSequence !== current.sequence)
      return refusal(`Error: The conversation moved on to sequence ${current.sequence}.`, 'INBOX_STALE_SEQUENCE');
    current.sequence += 1;
    const at = new Date().toISOString();
    const held = current.requiresHumanApproval !== false;
    current.messages.push({ id: `${current.id}-m${current.sequence}`, clientMessageId: args.clientMessageId, sequence: current.sequence, senderRole: 'business', state: held ? 'draft' : 'visible', message: args.message, createdAt: at, ...(held ? {} : { publishedAt: at }) });
    return conversationResult(current);
  }
  case 'close_inquiry_conversation': {
    const current = conversation(args.conversationId);
    current.state = 'closed';
    current.sequence += 1;
    return conversationResult(current);
  }
  case 'list_discovery_requests':
    // The listing comes as text with a fenced JSON block; there is no structured answer.
    return { content: [{ type: 'text', text: `One request waits.\n\`\`\`json\n${JSON.stringify(DISCOVERY_PAGE)}\n\`\`\`` }] };
  case 'reply_discovery_request': {
    // Every call is kept; one sent again under its response id is the reply already taken, as
    // the service answers it. The answer goes into the request's conversation, when the peer
    // holds it.
    const replayed = state.replies.some((reply) => reply.responseId === args.responseId);
    state.replies.push(args);
    const current = [...state.conversations.values()].find((c) => c.requestId === args.inquiryId);
    const held = current ? current.requiresHumanApproval !== false : true;
    if (current && !replayed) {
      const earlier = state.requestAnswers.get(args.inquiryId);
      const answer = earlier && current.messages.find((m) => m.senderRole === 'business' && m.clientMessageId === earlier);
      if (answer && answer.state !== 'rejected')
        return refusal('This request already has a response.', 'DISCOVERY_RESPONSE_CONFLICT');
      state.requestAnswers.set(args.inquiryId, args.responseId);
      current.sequence += 1;
      const at = new Date().toISOString();
      current.messages.push({
        id: `${current.id}-m${current.sequence}`, clientMessageId: args.responseId, sequence: current.sequence, senderRole: 'business',
        state: held ? 'draft' : 'visible', message: args.message, ...(args.structuredResponse ? { structuredResponse: args.structuredResponse } : {}),
        createdAt: at, ...(held ? {} : { publishedAt: at }),
      });
    }
    const receipt = held
      ? { operation: 'reply_discovery_request', headline: 'Reply drafted for review', summary: `Reply ${args.responseId} waits for a person's approval.`, warnings: [], replayed }
      : { operation: 'reply_discovery_request', headline: 'Reply sent', summary: `Reply ${args.responseId} went to the buyer.`, warnings: [], replayed };
    return result(receipt);
  }
  default:
    for (const set of TOOL_SETS) {
      const answer = await set.call(name, args, { state, result, refusal, conversation, extra });
      if (answer !== undefined)
        return answer;
    }
    return refusal(`Unknown tool ${name}.`);
  }
}

const EventArguments = z.object({ profileId: z.string(), conversationId: z.string().optional() });
const Delivery = z.object({ mode: z.string() });
const EventsListRequest = z.object({ method: z.literal('events/list'), params: z.optional(z.object({}).passthrough()) });
const SubscribeRequest = z.object({
  method: z.literal('events/subscribe'),
  params: z.object({ name: z.string(), arguments: EventArguments, delivery: Delivery, cursor: z.string().optional(), ttlMs: z.number().optional() }),
});
const PollRequest = z.object({
  method: z.literal('events/poll'),
  params: z.object({ subscriptionIds: z.array(z.string()).optional(), waitMs: z.number(), limit: z.number(), ack: z.array(z.string()).optional() }),
});
const UnsubscribeRequest = z.object({
  method: z.literal('events/unsubscribe'),
  params: z.object({ name: z.string(), arguments: EventArguments, delivery: Delivery }),
});

const EVENT_NAMES = ['agent_inbox.message_received', 'agent_inbox.conversation_closed'];
const refreshBefore = () => new Date(Date.now() + 10 * 60 * 1000).toISOString();

function buildServer() {
  const capabilities = state.bare ? { tools: { listChanged: false } } : { tools: { listChanged: false }, events: {}, logging: {} };
  const mcp = new Server({ name: 'orvane-peer', version: '1.0.0' }, { capabilities });
  // Every server numbers its own requests from 0; calls in flight at once keep theirs apart, so
  // that a client's answer reaches the one call that asked.
  mcp._requestMessageId = state.nextServerRequestId;
  state.nextServerRequestId += 1000;
  const offered = state.bare ? TOOLS.filter((t) => t.name.startsWith('read_') || t.name.startsWith('list_')) : TOOLS;
  mcp.setRequestHandler(ListToolsRequestSchema, async (request) => {
    const start = request.params?.cursor ? Number(request.params.cursor) : 0;
    const tools = offered.slice(start, start + TOOLS_PAGE_SIZE);
    const next = start + TOOLS_PAGE_SIZE;
    return next < offered.length ? { tools, nextCursor: String(next) } : { tools };
  });
  mcp.setRequestHandler(CallToolRequestSchema, async (request, extra) => {
    const name = request.params.name;
    state.counters.toolRuns[name] = (state.counters.toolRuns[name] ?? 0) + 1;
    state.calls.push({ name, arguments: request.params.arguments ?? {} });
    return callTool(name, request.params.arguments ?? {}, extra);
  });
  mcp.setRequestHandler(EventsListRequest, async () => ({
    events: EVENT_NAMES.map((name) => ({
      name, description: `Inbox event ${name}.`, delivery: ['poll'],
      inputSchema: { type: 'object', properties: { profileId: { type: 'string' } }, required: ['profileId'] },
    })),
    workspace: WORKSPACE,
  }));
  mcp.setRequestHandler(SubscribeRequest, async (request) => {
    const id = `sub-${state.nextSubscription++}`;
    const { name, arguments: scope } = request.params;
    state.subscriptions.set(id, { id, name, profileId: scope.profileId });
    return { id, connectionId: 'connection-1', refreshBefore: refreshBefore(), cursor: request.params.cursor ?? 'cursor-0', truncated: false, delivery: { mode: 'poll' }, workspace: WORKSPACE };
  });
  mcp.setRequestHandler(PollRequest, async (request) => {
    const { subscriptionIds, waitMs, limit, ack } = request.params;
    const acknowledged = new Set(ack ?? []);
    const before = state.queuedEvents.length;
    state.queuedEvents = state.queuedEvents.filter((event) => !acknowledged.has(event.eventId));
    const deadline = Date.now() + Math.min(waitMs, 2000);
    while (state.queuedEvents.length === 0 && Date.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 25));
    const wanted = subscriptionIds ? new Set(subscriptionIds) : null;
    const events = state.queuedEvents.filter((event) => !wanted || !event.subscriptionId || wanted.has(event.subscriptionId)).slice(0, limit);
    return {
      events,
      cursor: events.length ? events[events.length - 1].cursor ?? `cursor-${events.length}` : 'cursor-0',
      refreshBefore: refreshBefore(),
      acknowledged: before - state.queuedEvents.length,
      subscriptions: [...state.subscriptions.values()].filter((s) => !wanted || wanted.has(s.id)).map((s) => ({ id: s.id, name: s.name, profileId: s.profileId, active: true })),
    };
  });
  mcp.setRequestHandler(UnsubscribeRequest, async (request) => {
    for (const [id, subscription] of state.subscriptions) {
      if (subscription.name === request.params.name && subscription.profileId === request.params.arguments.profileId)
        state.subscriptions.delete(id);
    }
    return {};
  });
  return mcp;
}

app.post('/mcp', bearer, express.json({ limit: '4mb' }), async (req, res, next) => {
  state.counters.mcpRequests += 1;
  for (const message of Array.isArray(req.body) ? req.body : [req.body]) {
    if (message && message.method === undefined && message.id !== undefined) {
      state.clientAnswers.push(message);
      // Each call has a server of its own (stateless): the one whose request this answers
      // is waiting on its transport.
      for (const live of liveTransports)
        live.onmessage?.(message);
    }
  }
  // A lost answer: the connection closes with nothing written back, before or after the call
  // was carried out.
  const drop = state.dropAnswer;
  if (drop && req.body?.method === 'tools/call' && req.body.params?.name === drop.tool) {
    drop.times -= 1;
    if (drop.times <= 0)
      state.dropAnswer = null;
    if (drop.when === 'before') {
      req.socket.destroy();
      return;
    }
    res.writeHead = function () { req.socket.destroy(); return this; };
    res.write = () => true;
    res.end = function () { req.socket.destroy(); return this; };
  }
  try {
    const mcp = buildServer();
    const transport = new StreamableHTTPServerTransport({
      sessionIdGenerator: undefined,
      enableJsonResponse: state.answers === 'json',
      ...(state.priming ? { eventStore: new InMemoryEventStore(), retryInterval: 1000 } : {}),
    });
    liveTransports.add(transport);
    // A stuck tool's stream kept open with comments, as servers keep idle streams alive.
    const call = req.body?.method === 'tools/call' ? req.body.params : null;
    const keepAlive = call?.name === 'keeps_alive'
      ? setInterval(() => {
        if (res.headersSent && !res.writableEnded)
          res.write(': keep-alive\n\n');
      }, Number(call.arguments?.everyMs) || 500)
      : null;
    res.on('close', () => {
      if (keepAlive)
        clearInterval(keepAlive);
      liveTransports.delete(transport);
      transport.close();
      mcp.close();
    });
    await mcp.connect(transport);
    await transport.handleRequest(req, res, req.body);
  } catch (error) {
    next(error);
  }
});

// Everything else is the authorization server's.
app.use(provider.callback());
const oauthMetadata = await (await fetch(`${base}/.well-known/openid-configuration`)).json();
metadataRouter = mcpAuthMetadataRouter({
  oauthMetadata,
  resourceServerUrl: new URL(mcpUrl),
  scopesSupported: RESOURCE_SCOPES,
  resourceName: 'Orvane peer',
});

process.stdout.write(`PEER ${JSON.stringify({ base })}\n`);
for (const signal of ['SIGINT', 'SIGTERM'])
  process.on(signal, () => server.close(() => process.exit(0)));
