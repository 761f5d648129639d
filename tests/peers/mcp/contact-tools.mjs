// The service's contacts through the peer's MCP tools: carried out on the service the app's pages
// write to (POST /peer/service), over its own API, so that a page and the agent write one record.
// Each request names the tool it was made for in the header x-peer-tool. search_work (listed by
// chat-tools.mjs, a read) finds the service's contacts by name, whole, and its deals by name, each
// naming its contacts by id alone, and passes to that module's own search when it finds none;
// update_contact is listed here.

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
    const query = String(args.query ?? '').toLowerCase();
    const named = (text) => query && String(text ?? '').toLowerCase().includes(query);
    const contacts = await service(peer, name, 'GET', '/api/contacts');
    const found = contacts.status === 200 ? (contacts.value.contacts ?? []).filter((c) => named(c.name)).map((c) => ({ type: 'contact', ...c })) : [];
    // A deal names its contacts by id alone, as the service lists deals.
    const deals = await service(peer, name, 'GET', '/api/deals');
    if (deals.status === 200)
      for (const deal of deals.value.deals ?? [])
        if (named(deal.name))
          found.push({ type: 'deal', id: deal.id, name: deal.name, contactIds: deal.contactIds ?? [] });
    return found.length ? peer.result({ results: found }) : undefined;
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
