// The service's contacts through the peer's MCP tools: carried out on the service the app's pages
// write to (POST /peer/service), over its own API, so that a page and the agent write one record.
// Each request names the tool it was made for in the header x-peer-tool. search_work (listed by
// chat-tools.mjs, a read) finds the service's contacts by name, whole, and passes to that module's
// own search when none is named so; update_contact is listed here.

const listed = { type: 'array', items: { type: 'string' } };

export const tools = [
  {
    name: 'update_contact', description: 'Changes a contact; a list given replaces the contact\'s whole list.',
    inputSchema: {
      type: 'object',
      properties: {
        contactId: { type: 'string', format: 'uuid' }, name: { type: 'string' },
        jobTitle: { type: 'string' }, emails: listed, phones: listed,
      },
      required: ['contactId'],
    },
    annotations: { readOnlyHint: false, destructiveHint: false, openWorldHint: false },
  },
];

async function service(peer, tool, method, path, body) {
  const headers = { 'x-peer-tool': tool, accept: 'application/json' };
  if (body)
    headers['content-type'] = 'application/json';
  const answer = await fetch(peer.state.service + path, { method, headers, body: body ? JSON.stringify(body) : undefined });
  const text = await answer.text();
  return { status: answer.status, value: text ? JSON.parse(text) : {} };
}

export async function call(name, args, peer) {
  if (!['search_work', 'update_contact'].includes(name))
    return undefined;
  if (!peer.state.service)
    return name === 'update_contact' ? peer.refusal('No service to write contacts to.', 'unavailable') : undefined;
  if (name === 'search_work') {
    const { status, value } = await service(peer, name, 'GET', '/api/contacts');
    const query = String(args.query ?? '').toLowerCase();
    const found = status === 200 ? (value.contacts ?? []).filter((c) => query && String(c.name ?? '').toLowerCase().includes(query)) : [];
    return found.length ? peer.result({ results: found.map((c) => ({ type: 'contact', ...c })) }) : undefined;
  }
  const path = `/api/contacts/${encodeURIComponent(String(args.contactId ?? ''))}`;
  const change = {};
  for (const key of ['name', 'jobTitle', 'emails', 'phones'])
    if (args[key] !== undefined)
      change[key] = args[key];
  const { status, value } = await service(peer, name, 'PATCH', path, change);
  if (status === 404)
    return peer.refusal(`No contact ${args.contactId}.`, 'not_found');
  if (status !== 200)
    return peer.refusal(`The contact could not be changed (${status}).`);
  return peer.result({ contact: value.contact });
}
