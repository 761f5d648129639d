// The peer's tools for the responder's actions (leads, issues, quotes, invoices), answered as
// the service answers them: reads as text with a fenced JSON block (get_invoice as plain JSON
// text), writes with a structured receipt. A write repeated with its request id is answered
// as a replay; the same id with other arguments is refused with "request_id_reused".

const WEB = 'https://app.orvane.test';
const MEMBERS = [
  { id: 'member-1', name: 'Alex Owner', email: 'alex@peer.example', you: true },
  { id: 'member-2', name: 'Sam Installer' },
];
const TEAMS = [{ id: 'team-1', key: 'FLR', name: 'Floors' }];
const CONTACTS = [
  { id: 'contact-1', email: 'dana@buyer.example', companyId: 'company-1' },
  { id: 'contact-2', email: 'other@buyer.example', emails: ['Dana@Buyer.example '] },
];

const writes = new Map(); // requestId → { args, answer }
const invoices = new Map();
const captures = new Map();
let made = 0;

function fenced(lead, value) {
  return { content: [{ type: 'text', text: `${lead}\n\`\`\`json\n${JSON.stringify(value)}\n\`\`\`` }] };
}

function receipt(structured) {
  return { content: [{ type: 'text', text: structured.summary }], structuredContent: structured };
}

function schema(properties, required = []) {
  return { type: 'object', properties, required };
}

export const tools = [
  { name: 'list_members', description: 'Lists the workspace members.', inputSchema: schema({}) },
  { name: 'list_teams', description: 'Lists the teams.', inputSchema: schema({}) },
  { name: 'list_contacts', description: 'Finds contacts.', inputSchema: schema({ q: { type: 'string' }, limit: { type: 'integer' } }) },
  { name: 'get_contact', description: 'Reads a contact with its deals.', inputSchema: schema({ contactId: { type: 'string' } }, ['contactId']) },
  { name: 'get_invoice', description: 'Reads an invoice or quote.', inputSchema: schema({ invoiceId: { type: 'string' } }, ['invoiceId']) },
  { name: 'capture_discovery_request', description: 'Saves a lead-form request as a lead.', inputSchema: schema({ requestId: { type: 'string' }, inquiryId: { type: 'string' }, ownerId: { type: 'string' }, nextStep: { type: 'string' }, dueAt: { type: 'string' } }, ['requestId', 'inquiryId']) },
  { name: 'create_issue', description: 'Creates an issue.', inputSchema: schema({ requestId: { type: 'string' }, title: { type: 'string' }, descriptionMd: { type: 'string' }, assignee: { type: 'string' }, team: { type: 'string' }, dueDate: { type: 'string' } }, ['requestId', 'title', 'team']) },
  { name: 'create_invoice_draft', description: 'Creates an invoice or quote draft.', inputSchema: schema({ requestId: { type: 'string' }, kind: { type: 'string' }, from: { type: 'string' }, sourceId: { type: 'string' }, contactId: { type: 'string' } }, ['requestId', 'kind']) },
  { name: 'update_invoice_draft', description: 'Replaces a draft document.', inputSchema: schema({ requestId: { type: 'string' }, invoiceId: { type: 'string' }, expectedRevision: { type: 'integer' }, document: { type: 'object' } }, ['requestId', 'invoiceId', 'expectedRevision', 'document']) },
  { name: 'attach_discovery_quote', description: 'Links a quote to a lead-form request.', inputSchema: schema({ requestId: { type: 'string' }, inquiryId: { type: 'string' }, quoteId: { type: 'string' } }, ['requestId', 'inquiryId', 'quoteId']) },
  { name: 'append_memory', description: 'Adds an entry to a company memory.', inputSchema: schema({ requestId: { type: 'string' }, companyId: { type: 'string' }, section: { type: 'string' }, entry: { type: 'string' }, sourceRef: { type: 'string' } }, ['requestId', 'companyId', 'entry']) },
];

const WRITES = {
  capture_discovery_request(args) {
    const id = String(args.inquiryId ?? '');
    const capture = captures.get(id) ?? { contactId: `contact-${++made}`, dealId: `deal-${++made}` };
    captures.set(id, capture);
    return {
      entity: { type: 'inquiry', id, url: `${WEB}/settings/discovery?inquiry=${id}` },
      summary: `Lead saved with next step: ${args.nextStep ?? 'none'}.`,
      links: [
        { type: 'contact', id: capture.contactId, url: `${WEB}/contacts/${capture.contactId}` },
        { type: 'deal', id: capture.dealId, url: `${WEB}/deals/${capture.dealId}?tab=activity` },
      ],
      warnings: [],
    };
  },
  create_issue(args) {
    const number = 100 + ++made;
    const id = `issue-${made}`;
    return { entity: { type: 'issue', id, identifier: `${args.team ?? 'FLR'}-${number}`, url: `${WEB}/issue/FLR-${number}` }, summary: `Created ${args.title}.`, warnings: [] };
  },
  create_invoice_draft(args) {
    // Named by UUID, as the service names its records.
    const id = `00000000-0000-4000-8000-${String(++made).padStart(12, '0')}`;
    invoices.set(id, { id, kind: args.kind, status: 'draft', revision: 1, publishedRevision: null, document: { title: 'Quote', currency: 'USD', lineItems: [] } });
    return { entity: { type: 'quote', id, identifier: `Q-${1000 + made}`, url: `${WEB}/invoices/${id}` }, summary: 'Quote draft created.', revision: 1, links: [{ type: 'deal', id: args.sourceId, url: `${WEB}/deals/${args.sourceId}` }], warnings: [] };
  },
  update_invoice_draft(args) {
    const invoice = invoices.get(args.invoiceId);
    if (!invoice)
      return { refused: [`No invoice ${args.invoiceId}.`] };
    if (args.expectedRevision !== invoice.revision)
      return { refused: [`The draft is at revision ${invoice.revision}.`, 'invoice_revision_conflict'] };
    invoice.document = args.document;
    invoice.revision += 1;
    return { entity: { type: 'quote', id: invoice.id, url: `${WEB}/invoices/${invoice.id}` }, summary: 'Quote lines set.', revision: invoice.revision, warnings: ['Totals are recalculated when the quote is sent.'] };
  },
  attach_discovery_quote(args) {
    return { entity: { type: 'inquiry', id: args.inquiryId, url: `${WEB}/settings/discovery?inquiry=${args.inquiryId}` }, summary: 'Quote linked.', links: [{ type: 'quote', id: args.quoteId }], warnings: [] };
  },
  append_memory(args) {
    return { entity: { type: 'company', id: args.companyId }, summary: 'Memory updated.', warnings: [] };
  },
};

function write(name, args, peer) {
  const requestId = String(args.requestId ?? '');
  if (!requestId)
    return peer.refusal('requestId is required.', 'invalid_arguments');
  const key = JSON.stringify(args);
  const earlier = writes.get(requestId);
  if (earlier) {
    if (earlier.tool !== name || earlier.key !== key)
      return peer.refusal(`The request id ${requestId} was already used for another write.`, 'request_id_reused');
    return receipt({ ...earlier.answer, replayed: true });
  }
  const answer = WRITES[name](args);
  if (answer.refused)
    return peer.refusal(...answer.refused);
  writes.set(requestId, { tool: name, key, answer });
  return receipt({ ...answer, replayed: false });
}

export async function call(name, args, peer) {
  switch (name) {
  case 'list_members':
    return fenced('Members:', MEMBERS);
  case 'list_teams':
    return fenced('Teams:', TEAMS);
  case 'list_contacts': {
    const q = String(args.q ?? '').toLowerCase();
    const found = CONTACTS.filter((c) => [c.email, ...(c.emails ?? [])].some((e) => e.toLowerCase().includes(q)));
    return fenced(`${found.length} contacts.`, found.slice(0, args.limit ?? 25));
  }
  case 'get_contact':
    if (!CONTACTS.some((c) => c.id === args.contactId))
      return peer.refusal(`No contact ${args.contactId}.`, 'not_found');
    return fenced('Contact:', {
      contact: CONTACTS.find((c) => c.id === args.contactId),
      deals: [
        { id: 'deal-open', closedAt: null },
        { id: 'deal-won', closedAt: '2026-01-02T00:00:00Z' },
        { id: 'deal-archived', archivedAt: '2026-01-03T00:00:00Z' },
      ],
    });
  case 'get_invoice': {
    const invoice = invoices.get(args.invoiceId);
    if (!invoice)
      return peer.refusal(`No invoice ${args.invoiceId}.`, 'not_found');
    return { content: [{ type: 'text', text: JSON.stringify({ invoice }) }] };
  }
  default:
    if (name in WRITES)
      return write(name, args, peer);
    return undefined;
  }
}
